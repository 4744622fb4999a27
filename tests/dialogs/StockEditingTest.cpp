// SPDX-License-Identifier: GPL-3.0-or-later
// What the main window's four editing buttons do, through EditStock: which warrant the modal
// dialog opens on, when no dialog opens, and what a save leaves in the list file.

#include "DialogDriver.h"
#include "EditingForm.h"
#include "StoreFixture.h"
#include "../support/ModalAnswerer.h"

#include "common/DateText.h"
#include "dialogs/StockEditing.h"
#include "store/uXMLControl.h"

#include <QWidget>

#include <optional>
#include <string>
#include <tuple>

namespace {

const QString Saved = QStringLiteral("保存成功!");

class StockEditingTest : public StoreFixture {
protected:
    // Runs EditStock with `action` performed on the dialog if one opens; the dialog must be
    // gone afterwards, whatever happened.
    bool Edit(TEditMode mode, int selectedRow, DialogDriver::Action action) {
        DialogDriver driver(std::move(action));
        const bool saved = EditStock(&m_mainWindow, mode, selectedRow);
        m_opened = driver.opened();
        EXPECT_EQ(driver.leftOpen(), 0) << "the action left the dialog open";
        EXPECT_TRUE(m_mainWindow.findChildren<TfrmSetStockInfo *>().isEmpty())
            << "the dialog outlived its use";
        return saved;
    }

    static void Save(TfrmSetStockInfo &dialog) {
        QTest::mouseClick(EditingForm(dialog).save, Qt::LeftButton);
    }
    static void Leave(TfrmSetStockInfo &dialog) {
        QTest::mouseClick(EditingForm(dialog).leave, Qt::LeftButton);
    }

    void EmptyTheList() {
        while (LocalSetInfo->Count > 0)
            LocalSetInfo->RemoveStock(0);
        LocalSetInfo->SaveAllStocks();
    }

    QWidget m_mainWindow;
    ModalAnswerer m_answerer;
    int m_opened = 0;
};

class StockEditingNeedsAWarrantTest : public StockEditingTest,
                                      public ::testing::WithParamInterface<TEditMode> {};

TEST_P(StockEditingNeedsAWarrantTest, EmptyListOpensNoDialogAndSaysNothing) {
    EmptyTheList();
    const QByteArray fileBefore = ListBytes();
    EXPECT_FALSE(Edit(GetParam(), 0, Leave));
    EXPECT_EQ(m_opened, 0);
    EXPECT_TRUE(m_answerer.texts().isEmpty());
    EXPECT_EQ(ListBytes(), fileBefore);
}

INSTANTIATE_TEST_SUITE_P(Modes, StockEditingNeedsAWarrantTest,
                         ::testing::Values(emUpdate, emDelete, emManualPrice));

TEST_F(StockEditingTest, EmptyListStillOpensTheAddForm) {
    EmptyTheList();
    int index = 0;
    EXPECT_FALSE(Edit(emAdd, 0, [&](TfrmSetStockInfo &dialog) {
        index = dialog.StockIndex();
        Leave(dialog);
    }));
    EXPECT_EQ(m_opened, 1);
    EXPECT_LT(index, 0);
}

TEST_F(StockEditingTest, AddWithSixtyWarrantsSaysTheListIsFullAndOpensNoDialog) {
    for (int code = 580100; LocalSetInfo->Count < MaxStocks; ++code)
        ASSERT_TRUE(LocalSetInfo->AddStock(ValidStock(QString::number(code))));
    const QByteArray fileBefore = ListBytes();
    EXPECT_FALSE(Edit(emAdd, 3, Leave));
    EXPECT_EQ(m_opened, 0);
    EXPECT_EQ(m_answerer.texts(), QStringList{ListFullMessage()});
    EXPECT_TRUE(ListFullMessage().contains(u"60")) << ListFullMessage().toStdString();
    EXPECT_EQ(LocalSetInfo->Count, MaxStocks);
    EXPECT_EQ(ListBytes(), fileBefore);
}

TEST_F(StockEditingTest, NoRowSelectedYetOpensTheFirstWarrant) {
    QString name;
    EXPECT_FALSE(Edit(emUpdate, 0, [&](TfrmSetStockInfo &dialog) {
        name = EditingForm(dialog).qzName->text();
        Leave(dialog);
    }));
    EXPECT_EQ(m_opened, 1);
    EXPECT_EQ(name, QStringLiteral("宝钢JTB1"));
}

TEST_F(StockEditingTest, ModeAndRowReachTheModalDialog) {
    TEditMode mode = emAdd;
    int index = 0;
    EXPECT_FALSE(Edit(emManualPrice, 4, [&](TfrmSetStockInfo &dialog) {
        mode = dialog.EditMode();
        index = dialog.StockIndex();
        EXPECT_TRUE(dialog.isModal());
        EXPECT_EQ(dialog.parentWidget(), &m_mainWindow);
        Leave(dialog);
    }));
    EXPECT_EQ(mode, emManualPrice);
    EXPECT_EQ(index, 3);
}

TEST_F(StockEditingTest, RowBeyondTheListOpensTheLastWarrant) {
    int index = 0;
    Edit(emDelete, 40, [&](TfrmSetStockInfo &dialog) {
        index = dialog.StockIndex();
        Leave(dialog);
    });
    EXPECT_EQ(index, 14);
}

TEST_F(StockEditingTest, AddAppendsTheWarrantToTheFile) {
    EXPECT_TRUE(Edit(emAdd, 5, [](TfrmSetStockInfo &dialog) {
        EditingForm form(dialog);
        EditingForm::Type(form.qzName, QStringLiteral("招行CMP1"));
        EditingForm::Type(form.qzCode, QStringLiteral("580997"));
        EditingForm::Type(form.gpName, QStringLiteral("招商银行"));
        EditingForm::Type(form.gpCode, QStringLiteral("600036"));
        EditingForm::Type(form.xqjg, QStringLiteral("5.65"));
        EditingForm::Type(form.cbj, QStringLiteral("0.8"));
        EditingForm::Type(form.zxqzjg, QStringLiteral("0.9"));
        EditingForm::Type(form.zxgpjg, QStringLiteral("6.1"));
        form.qzlx->setCurrentIndex(1);
        Save(dialog);
    }));
    EXPECT_EQ(m_answerer.texts(), QStringList{Saved});
    EXPECT_EQ(LocalSetInfo->Count, 16);
    EXPECT_EQ(LocalSetInfo->Stocks[15].RecState, 0);
    EXPECT_TRUE(LocalSetInfo->Stocks[15].PriceValid);

    const auto reread = Restart();
    ASSERT_EQ(reread->Count, 16);
    const TStockInfo &added = reread->Stocks[15];
    EXPECT_EQ(added.QZName, QStringLiteral("招行CMP1"));
    EXPECT_EQ(added.QZCode, QStringLiteral("580997"));
    EXPECT_EQ(added.GPName, QStringLiteral("招商银行"));
    EXPECT_EQ(added.GPCode, QStringLiteral("600036"));
    EXPECT_EQ(added.QZLX, 1);
    EXPECT_EQ(added.XQJG, 5.65);
    EXPECT_EQ(added.XQBL, 1);
    EXPECT_EQ(FromDateTime(added.XQRQ), QDateTime(QDate::currentDate().addDays(1), QTime(0, 0)));
    EXPECT_EQ(added.JGBDL, 0);
    EXPECT_EQ(added.SFLX, 0);
    EXPECT_EQ(added.CBJ, 0.8);
    EXPECT_EQ(added.ZXQZJG, 0.9);
    EXPECT_EQ(added.ZXGPJG, 6.1);
    EXPECT_EQ(reread->Stocks[14].QZCode, LocalSetInfo->Stocks[14].QZCode);
}

TEST_F(StockEditingTest, UpdateRewritesTheWarrantOfTheRow) {
    const TStockInfo before = LocalSetInfo->Stocks[2];
    EXPECT_TRUE(Edit(emUpdate, 3, [](TfrmSetStockInfo &dialog) {
        EditingForm form(dialog);
        EditingForm::Type(form.qzName, QStringLiteral("改名JTB1"));
        EditingForm::Type(form.xqbl, QStringLiteral("0.5"));
        Save(dialog);
    }));
    EXPECT_EQ(m_answerer.texts(), QStringList{Saved});
    const auto reread = Restart();
    ASSERT_EQ(reread->Count, 15);
    EXPECT_EQ(reread->Stocks[2].QZName, QStringLiteral("改名JTB1"));
    EXPECT_EQ(reread->Stocks[2].XQBL, 0.5);
    EXPECT_EQ(reread->Stocks[2].QZCode, before.QZCode);
    EXPECT_EQ(reread->Stocks[2].XQJG, before.XQJG);
    EXPECT_EQ(reread->Stocks[3].QZName, LocalSetInfo->Stocks[3].QZName);
}

// A held warrant's previous close stays while its code does and goes with it: it was the old
// code's.
class StockEditingPreviousCloseTest
    : public StockEditingTest,
      public ::testing::WithParamInterface<std::tuple<const char *, const char *, std::optional<double>>> {};

TEST_P(StockEditingPreviousCloseTest, StaysWithTheCodeOnly) {
    const auto &[field, text, kept] = GetParam();
    LocalSetInfo->Stocks[2].CCSL = 1000;
    LocalSetInfo->Stocks[2].ZRSPJ = 1.05;
    ASSERT_TRUE(LocalSetInfo->SaveStock(2));
    EXPECT_TRUE(Edit(emUpdate, 3, [field, text](TfrmSetStockInfo &dialog) {
        EditingForm form(dialog);
        EditingForm::Type(std::string(field) == "code" ? form.qzCode : form.qzName, QString::fromUtf8(text));
        Save(dialog);
    }));
    EXPECT_EQ(Restart()->Stocks[2].ZRSPJ, kept);
}

INSTANTIATE_TEST_SUITE_P(Fields, StockEditingPreviousCloseTest,
                         ::testing::Values(std::tuple{"name", "改名JTB1", std::optional(1.05)},
                                           std::tuple{"code", "580999", std::optional<double>()}));

TEST_F(StockEditingTest, ManualPriceWritesTheHandChangedPricesToTheFile) {
    const TStockInfo before = LocalSetInfo->Stocks[1];
    EXPECT_TRUE(Edit(emManualPrice, 2, [](TfrmSetStockInfo &dialog) {
        EditingForm form(dialog);
        EditingForm::Type(form.zxqzjg, QStringLiteral("1.234"));
        EditingForm::Type(form.zxgpjg, QStringLiteral("5.6"));
        EditingForm::Type(form.jgbdl, QStringLiteral("0.5"));
        EditingForm::Type(form.cbj, QStringLiteral("2"));
        Save(dialog);
    }));
    EXPECT_EQ(m_answerer.texts(), QStringList{Saved});
    const TStockInfo &inMemory = LocalSetInfo->Stocks[1];
    EXPECT_EQ(inMemory.ZXQZJG, 1.234);
    EXPECT_EQ(inMemory.ZXGPJG, 5.6);
    EXPECT_EQ(inMemory.RecState, 1);
    EXPECT_TRUE(inMemory.PriceValid);

    const auto reread = Restart();
    const TStockInfo &stored = reread->Stocks[1];
    EXPECT_EQ(stored.ZXQZJG, 1.234);
    EXPECT_EQ(stored.ZXGPJG, 5.6);
    EXPECT_EQ(stored.JGBDL, 0.5);
    EXPECT_EQ(stored.CBJ, 2);
    EXPECT_EQ(stored.QZName, before.QZName);
    EXPECT_EQ(stored.XQRQ, before.XQRQ);
}

TEST_F(StockEditingTest, DeleteRemovesTheWarrantOfTheRow) {
    QStringList codesAfter;
    for (int i = 0; i < 15; ++i)
        if (i != 4)
            codesAfter.append(LocalSetInfo->Stocks[i].QZCode);
    EXPECT_TRUE(Edit(emDelete, 5, Save));
    EXPECT_EQ(m_answerer.texts(), QStringList{Saved});
    EXPECT_EQ(LocalSetInfo->Count, 14);

    const auto reread = Restart();
    QStringList codes;
    for (int i = 0; i < reread->Count; ++i)
        codes.append(reread->Stocks[i].QZCode);
    EXPECT_EQ(codes, codesAfter);
}

TEST_F(StockEditingTest, LeaveAfterAFailedCheckChangesNothing) {
    const QByteArray fileBefore = ListBytes();
    QString message;
    EXPECT_FALSE(Edit(emUpdate, 1, [&](TfrmSetStockInfo &dialog) {
        EditingForm form(dialog);
        EditingForm::Type(form.qzCode, QStringLiteral("58"));
        Save(dialog);
        message = form.msg->text();
        Leave(dialog);
    }));
    EXPECT_EQ(message, QStringLiteral("请正确填写权证代码..."));
    EXPECT_TRUE(m_answerer.texts().isEmpty());
    EXPECT_EQ(ListBytes(), fileBefore);
    EXPECT_EQ(LocalSetInfo->Stocks[0].QZCode, QStringLiteral("580000"));
}

TEST_F(StockEditingTest, CloseCommandIsRefusedWhileTheDialogIsModal) {
    bool closed = true;
    EXPECT_FALSE(Edit(emUpdate, 1, [&](TfrmSetStockInfo &dialog) {
        closed = dialog.close();
        Leave(dialog);
    }));
    EXPECT_FALSE(closed);
}

} // namespace
