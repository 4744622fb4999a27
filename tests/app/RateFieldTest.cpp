// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowFixture.h"

#include "controls/uNumberEdit.h"

#include <QClipboard>
#include <QGuiApplication>

class RateFieldTest : public MainWindowFixture {
protected:
    TNumberEdit *RateField() { return Child<TNumberEdit>("nedtfxll"); }
    // The rate as the list file holds it now.
    double StoredRate() const { return TLocalSetInfo(ListFile()).GetRiskFreeRate(); }
};

TEST_F(RateFieldTest, everyTypedChangeIsWrittenAtOnce) {
    OpenWindow();
    TNumberEdit *field = RateField();
    field->setFocus();
    field->selectAll();

    // Key typed -> text shown and rate stored right after it.
    const struct {
        char key;
        const char *text;
        double stored;
    } steps[] = {{'0', "0", 0}, {'.', "0.", 0}, {'0', "0.0", 0}, {'2', "0.02", 0.02},
                 {'5', "0.025", 0.025}};
    for (const auto &step : steps) {
        QTest::keyClick(field, step.key);
        EXPECT_EQ(field->text(), step.text);
        EXPECT_DOUBLE_EQ(StoredRate(), step.stored) << "after typing " << step.text;
    }
    EXPECT_TRUE(m_answerer.texts().isEmpty());
}

TEST_F(RateFieldTest, clearingTheFieldShowsZeroAndStoresZero) {
    OpenWindow();
    TNumberEdit *field = RateField();
    field->setFocus();
    field->selectAll();

    QTest::keyClick(field, Qt::Key_Delete);

    EXPECT_EQ(field->text(), "0");
    EXPECT_DOUBLE_EQ(StoredRate(), 0);
}

TEST_F(RateFieldTest, emptiedTextReadsAsZeroAndShowsIt) {
    OpenWindow();
    TNumberEdit *field = RateField();

    field->clear();

    EXPECT_EQ(field->text(), "0");
    EXPECT_DOUBLE_EQ(StoredRate(), 0);
}

TEST_F(RateFieldTest, textThatIsNoNumberStoresZeroAndStaysAsTyped) {
    OpenWindow();
    TNumberEdit *field = RateField();
    QGuiApplication::clipboard()->setText(QStringLiteral("abc"));
    field->setFocus();
    field->selectAll();

    field->paste();

    EXPECT_EQ(field->text(), "abc");
    EXPECT_DOUBLE_EQ(StoredRate(), 0);
}

TEST_F(RateFieldTest, storedRateIsShownAndWrittenBackAtStart) {
    {
        auto store = OpenList();
        store->SetRiskFreeRate(0.0225);
    }
    OpenWindow();

    EXPECT_EQ(RateField()->text(), "0.0225");
    EXPECT_DOUBLE_EQ(StoredRate(), 0.0225);
}
