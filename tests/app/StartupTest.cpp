// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowFixture.h"

#include "app/RunVelmora.h"

#include <QDateEdit>
#include <QFile>
#include <QPushButton>
#include <QTimer>

#include <stdexcept>

using StartupTest = MainWindowFixture;

namespace {

// A list of two warrants whose second lacks its name: loading it ends in a conversion error.
const char BrokenList[] =
    "<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n"
    "<configuration1>\r\n"
    "  <StockInfo>\r\n"
    "    <PubInfo StockCount=\"2\" wfxll=\"0.025\"/>\r\n"
    "    <Stock1 QZName=\"A\" QZCode=\"580000\" GPName=\"B\" GPCode=\"600019\" QZLX=\"0\""
    " XQJG=\"4.5\" XQBL=\"1\" XQRQ=\"2006-1-1\" JGBDL=\"0.3\" CBJ=\"0\" SFLX=\"0\""
    " ZXGPJG=\"4.5\" ZXQZJG=\"0.75\"/>\r\n"
    "    <Stock2 QZCode=\"580001\" GPName=\"C\" GPCode=\"600005\" QZLX=\"0\"/>\r\n"
    "  </StockInfo>\r\n"
    "</configuration1>\r\n";

} // namespace

TEST_F(StartupTest, unreadableWarrantShowsTheErrorAndOpensTheWindowUnfilled) {
    ASSERT_TRUE(QDir().mkpath(m_dataHome.path() + "/velmora"));
    QFile file(ListFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(BrokenList);
    file.close();
    QString expected;
    try {
        OpenList();
    } catch (const std::exception &error) {
        expected = QString::fromUtf8(error.what());
    }
    ASSERT_FALSE(expected.isEmpty()) << "the list must fail to load";

    TfrmNewMain &window = OpenWindow();

    EXPECT_EQ(m_answerer.texts(), QStringList{expected});
    EXPECT_TRUE(window.StoreCreated());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.Grid().RowCount(), 0) << "the grid is not filled";
    EXPECT_NE(Child<QDateEdit>("DateTimePicker1")->date(), QDate::currentDate().addDays(1));

    // The records read so far are what the next pass works with.
    QTest::mouseClick(Child<QPushButton>("btnRefresh"), Qt::LeftButton);
    EXPECT_EQ(window.Grid().RowCount(), LocalSetInfo->Count + 1);
    EXPECT_EQ(window.Grid().Cell(1, 1), "580000-A");
    EXPECT_FALSE(window.Grid().Cell(5, 1).isEmpty());
}

TEST_F(StartupTest, storeThatCannotBeCreatedShowsItsErrorAndTheApplicationEndsWithOne) {
    // A file where the data folder should be: the list file cannot be written.
    const QString blocked = m_dataHome.filePath("not-a-folder");
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    qputenv("XDG_DATA_HOME", blocked.toUtf8());

    EXPECT_EQ(RunVelmora(), 1);

    ASSERT_EQ(m_answerer.texts().size(), 1);
    EXPECT_FALSE(m_answerer.texts()[0].isEmpty());
    EXPECT_EQ(LocalSetInfo, nullptr);
}

TEST_F(StartupTest, windowWithoutAStoreUsesNone) {
    const QString blocked = m_dataHome.filePath("not-a-folder");
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    qputenv("XDG_DATA_HOME", blocked.toUtf8());

    TfrmNewMain &window = OpenWindow();

    EXPECT_FALSE(window.StoreCreated());
    EXPECT_EQ(m_answerer.texts().size(), 1);
    QTest::mouseClick(Child<QPushButton>("btnRefresh"), Qt::LeftButton);
    Grid()->verticalHeader()->viewport()->grab();
    EXPECT_EQ(m_answerer.texts().size(), 1) << "no further error";
}

TEST_F(StartupTest, runVelmoraShowsTheWindowUntilItClosesAndFreesTheStore) {
    bool storeWhileRunning = false;
    QTimer::singleShot(0, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *window = qobject_cast<TfrmNewMain *>(widget); window && window->isVisible()) {
                storeWhileRunning = LocalSetInfo != nullptr;
                window->close();
            }
    });

    EXPECT_EQ(RunVelmora(), 0);

    EXPECT_TRUE(storeWhileRunning);
    EXPECT_EQ(LocalSetInfo, nullptr);
    EXPECT_TRUE(m_answerer.texts().isEmpty());
}

TEST_F(StartupTest, listFileThatIsNoXmlShowsTheStoresMessageAndNoWarrants) {
    ASSERT_TRUE(QDir().mkpath(m_dataHome.path() + "/velmora"));
    QFile file(ListFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a list");
    file.close();

    TfrmNewMain &window = OpenWindow();

    ASSERT_FALSE(m_answerer.texts().isEmpty());
    for (const QString &text : m_answerer.texts())
        EXPECT_EQ(text, QStringLiteral("读取失败：%1（没有根元素）").arg(ListFile()));
    EXPECT_EQ(window.Grid().RowCount(), 1);
}
