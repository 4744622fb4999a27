// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/DateText.h"
#include "grid/GridExport.h"
#include "ImmutableFile.h"
#include "MainWindowFixture.h"

#include <QAction>
#include <QClipboard>
#include <QFileDialog>
#include <QLineEdit>
#include <QGuiApplication>
#include <QSettings>
#include <QTimer>

namespace {

// Answers the first file dialog that opens while it lives with `path`, as a user who typed it
// and pressed "保存" would.
class FileDialogAnswerer final : public QObject {
public:
    explicit FileDialogAnswerer(QString path) : m_path(std::move(path)) {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *dialog = qobject_cast<QFileDialog *>(widget);
                if (!dialog || !dialog->isVisible())
                    continue;
                m_title = dialog->windowTitle();
                // Typed into the file name field, as a user does: selectFile() selects nothing
                // while the dialog still lists its folder in the background, and an existing
                // file may then never be taken.
                if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                    name->setText(m_path);
                else
                    dialog->selectFile(m_path);
                if (dialog->selectedFiles() != QStringList{m_path})
                    continue; // the next tick tries again
                static_cast<QDialog *>(dialog)->done(QDialog::Accepted); // past the checks of accept()
            }
        });
        m_timer.start(10);
    }
    const QString &Title() const { return m_title; }

private:
    QString m_path;
    QString m_title;
    QTimer m_timer;
};

const QString Header = QStringLiteral(
    "\t权证名称\t权证昨收\t正股昨收\t最大涨幅\t今日最高\t今日跌幅\t行权价格\t内在价值\t时间价值\t"
    "价值偏离\t杠杆比例\t溢价比例\t隐含波动率\t正股信息\t计算方法");

class GridMenuTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        // The file dialog keeps its history in the user's QtProject.conf: the test's own here.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dataHome.path());
    }

    QAction *Action(const char *name) const { return Child<QAction>(name); }

    // Clicks grid row `first` and shift-clicks grid row `last`, as a user selecting a range.
    void SelectRows(int first, int last) {
        QTableView *view = Grid();
        const auto center = [view](int row) {
            return view->visualRect(view->model()->index(row - 1, 1)).center();
        };
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, center(first));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, center(last));
    }

    QString ExportTo(const QString &path) {
        const FileDialogAnswerer answerer(path);
        Action("actExportCsv")->trigger();
        return answerer.Title();
    }
};

TEST_F(GridMenuTest, theContextMenuHoldsCopyAndExport) {
    OpenWindow();
    EXPECT_EQ(Grid()->contextMenuPolicy(), Qt::ActionsContextMenu);
    QStringList texts;
    for (const QAction *action : Grid()->actions())
        texts << action->text();
    EXPECT_EQ(texts, QStringList({"复制所选行", "导出CSV…", "加入期权链…", "期权T型报价…", "波动率…", "删除已到期…", "价值图…", "波动率微笑…", "盈亏图…", "",
                                   "期权模型估值（Black-Scholes）", "自动刷新"}));
    EXPECT_EQ(Action("actCopyRows")->shortcut(), QKeySequence(QKeySequence::Copy));
}

TEST_F(GridMenuTest, ctrlCCopiesTheHeaderAndTheTwoSelectedRowsAsTabSeparatedLines) {
    TfrmNewMain &window = OpenWindow();
    QGuiApplication::clipboard()->clear();
    SelectRows(2, 3);

    QTest::keyClick(Grid(), Qt::Key_C, Qt::ControlModifier);

    const QStringList lines = QGuiApplication::clipboard()->text().split(u'\n');
    ASSERT_EQ(lines.size(), 4) << QGuiApplication::clipboard()->text().toStdString();
    EXPECT_EQ(lines[0], Header);
    const QStringList second = lines[1].split(u'\t');
    ASSERT_EQ(second.size(), 16);
    EXPECT_EQ(second[0], "2");
    EXPECT_EQ(second[1], window.Grid().Cell(1, 2));
    EXPECT_EQ(second[7], window.Grid().Cell(7, 2));
    EXPECT_EQ(second[15], window.Grid().Cell(15, 2));
    EXPECT_EQ(lines[2].split(u'\t'), GridRowCells(window.Grid(), 3));
    EXPECT_EQ(lines[3], QString()) << "the last line ends with a line break";
}

TEST_F(GridMenuTest, theMenuItemCopiesTheSameAsCtrlC) {
    TfrmNewMain &window = OpenWindow();
    SelectRows(4, 4);

    Action("actCopyRows")->trigger();

    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              Header + u'\n' + GridRowCells(window.Grid(), 4).join(u'\t') + u'\n');
}

TEST_F(GridMenuTest, exportWritesTheWholeGridAsCsvReplacingAnExistingFile) {
    TfrmNewMain &window = OpenWindow();
    const QString path = m_dataHome.filePath(QStringLiteral("export.csv"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(100000, 'x'));
    old.close();

    EXPECT_EQ(ExportTo(path), "导出CSV");

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(bytes, GridCsv(window.Grid()));
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(bytes.count("\r\n"), 16) << "the header line and the 15 warrants";
    EXPECT_TRUE(m_answerer.texts().isEmpty()) << m_answerer.texts().join('\n').toStdString();
}

TEST_F(GridMenuTest, aFileThatCannotBeReplacedGetsAMessageNamingItAndStaysAsItWas) {
    OpenWindow();
    const QString path = m_dataHome.filePath(QStringLiteral("export.csv"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an earlier export");
    old.close();
    const ImmutableFile immutable(path);
    if (!immutable.Ok())
        GTEST_SKIP() << "chattr +i is not possible here";

    ExportTo(path);

    ASSERT_EQ(m_answerer.texts().size(), 1) << m_answerer.texts().join('\n').toStdString();
    EXPECT_TRUE(m_answerer.texts()[0].startsWith(QStringLiteral("保存失败：%1（").arg(path)))
        << m_answerer.texts()[0].toStdString();
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("an earlier export"));
    EXPECT_EQ(QDir(m_dataHome.path()).entryList({QStringLiteral("export.csv*")}),
              QStringList{QStringLiteral("export.csv")})
        << "no saving file is left behind";
}

TEST_F(GridMenuTest, removeExpiredAsksNamingHowManyAndRemovesThemInOneRewrite) {
    // GIVEN two warrants of 2006 and an option that expires next year
    WriteList(2);
    TStockInfo option = OpenList()->Stocks[0];
    option.QZCode = QStringLiteral("10008123");
    option.SFLX = 2;
    option.XQRQ = ToDateTime(QDateTime(QDate::currentDate().addYears(1), QTime(0, 0)));
    ASSERT_TRUE(OpenList()->AddStock(option));
    OpenWindow();
    // WHEN "删除已到期…" is chosen and confirmed
    m_answerer.AnswerWith([](QMessageBox &box) {
        (box.button(QMessageBox::Yes) ? box.button(QMessageBox::Yes) : box.defaultButton())->click();
    });
    Action("actRemoveExpired")->trigger();
    // THEN the two expired rows are gone from the grid and the file
    EXPECT_EQ(m_answerer.texts(), QStringList{QStringLiteral("删除 2 支已到期（行权日期早于今天）的权证或期权？")});
    EXPECT_EQ(Grid()->model()->rowCount(), 1);
    EXPECT_EQ(OpenList()->Count, 1);
    EXPECT_EQ(OpenList()->Stocks[0].QZCode, QStringLiteral("10008123"));

    // AND with nothing expired it says so and changes nothing
    Action("actRemoveExpired")->trigger();
    EXPECT_EQ(m_answerer.texts().value(1), QStringLiteral("没有已到期的权证或期权（行权日期早于今天）。"));
    EXPECT_EQ(OpenList()->Count, 1);
}

TEST_F(GridMenuTest, enterOnRemoveExpiredChoosesNo) {
    // GIVEN the built-in list, all of it expired
    OpenWindow();
    // WHEN "删除已到期…" is chosen and its question answered with Enter
    m_answerer.AnswerWith([](QMessageBox &box) { QTest::keyClick(&box, Qt::Key_Return); });
    Action("actRemoveExpired")->trigger();
    // THEN the answer is "否": every row stays
    EXPECT_EQ(m_answerer.texts(), QStringList{QStringLiteral("删除 15 支已到期（行权日期早于今天）的权证或期权？")});
    EXPECT_EQ(Grid()->model()->rowCount(), 15);
    EXPECT_EQ(OpenList()->Count, 15);
}

} // namespace
