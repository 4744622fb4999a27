// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowFixture.h"

#include <QAbstractButton>
#include <QDir>
#include <QGlyphRun>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTextLayout>

#include <algorithm>

namespace {

// How many glyphs of `text` neither `font` nor its fallbacks have (they would show as boxes).
int MissingGlyphs(const QString &text, const QFont &font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    int missing = 0;
    const QList<QGlyphRun> runs = layout.glyphRuns();
    for (const QGlyphRun &run : runs) {
        const QList<quint32> glyphs = run.glyphIndexes();
        missing += static_cast<int>(glyphs.count(0));
    }
    return missing;
}

} // namespace

using RenderingTest = MainWindowFixture;

TEST_F(RenderingTest, everyCaptionHasItsGlyphsAndTheRenderingIsWritten) {
    TfrmNewMain &window = OpenWindow();

    QList<std::pair<QString, QFont>> captions;
    for (QLabel *label : window.findChildren<QLabel *>())
        captions.append({label->text(), label->font()});
    for (QAbstractButton *button : window.findChildren<QAbstractButton *>())
        captions.append({button->text(), button->font()});
    auto *pages = Child<QTabWidget>("PageControl1");
    for (int i = 0; i < pages->count(); ++i)
        captions.append({pages->tabText(i), pages->tabBar()->font()});
    QTableView *grid = Grid();
    for (int col = 0; col < grid->model()->columnCount(); ++col) {
        captions.append({grid->model()->headerData(col, Qt::Horizontal).toString(),
                         grid->horizontalHeader()->font()});
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            captions.append({grid->model()->index(row, col).data().toString(), grid->font()});
    }
    for (const QString &line : Child<QPlainTextEdit>("Memo1")->toPlainText().split(u'\n'))
        captions.append({line, Child<QPlainTextEdit>("Memo1")->font()});

    int chinese = 0;
    for (const auto &[text, font] : captions) {
        EXPECT_EQ(MissingGlyphs(text, font), 0) << text.toStdString();
        chinese += std::any_of(text.begin(), text.end(), [](QChar c) {
            return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF;
        }) ? 1 : 0;
    }
    EXPECT_GT(chinese, 60) << "the captions checked include the Chinese ones";

    const QImage image = window.grab().toImage();
    EXPECT_EQ(image.size(), QSize(741, 521));
    const QString path = QStringLiteral(VELMORA_TEST_OUTPUT_DIR) + "/window.png";
    EXPECT_TRUE(image.save(path)) << path.toStdString();

    // The caption of "计算结果" is painted: its button holds dark text pixels.
    const QImage button = Child<QWidget>("btnRefresh")->grab().toImage();
    int dark = 0;
    for (int y = 0; y < button.height(); ++y)
        for (int x = 0; x < button.width(); ++x)
            dark += button.pixelColor(x, y).lightness() < 100 ? 1 : 0;
    EXPECT_GT(dark, 40);
}
