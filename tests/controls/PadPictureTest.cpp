// SPDX-License-Identifier: GPL-3.0-or-later
// A picture of the open pad over its field, for a person to look at, and the frame a person
// would see checked by pixel.

#include "ControlsTestSupport.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QToolButton>

namespace {

TEST_F(FieldFixture, openPadPictureShowsANumberPadUnderTheField) {
    field->setText("12.5");
    QTest::keyClick(field, Qt::Key_F4);
    TTabForm *pad = field->Calculator();
    ASSERT_NE(pad, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pad));

    // The pad is a window of its own: draw both windows where they are on the screen.
    const QImage window = host->grab().toImage();
    const QImage popup = pad->grab().toImage();
    const QPoint padOffset = pad->pos() - host->mapToGlobal(QPoint(0, 0));
    QImage picture(window.size(), QImage::Format_RGB32);
    picture.fill(Qt::gray);
    {
        QPainter painter(&picture);
        painter.drawImage(0, 0, window);
        painter.drawImage(padOffset, popup);
    }
    const QString path = QDir(QStringLiteral(VELMORA_TEST_OUTPUT_DIR)).filePath("open-pad.png");
    ASSERT_TRUE(picture.save(path)) << path.toStdString();

    // A 1-pixel black frame around white, the keys 2 pixels inside it.
    ASSERT_EQ(popup.size(), QSize(82, 108));
    for (const QPoint corner : {QPoint(0, 0), QPoint(81, 0), QPoint(0, 107), QPoint(81, 107),
                                QPoint(40, 0), QPoint(0, 50)})
        EXPECT_EQ(QColor(popup.pixel(corner)), QColor(Qt::black)) << corner.x() << "," << corner.y();
    EXPECT_EQ(QColor(popup.pixel(1, 1)), QColor(Qt::white));
    EXPECT_EQ(QColor(popup.pixel(80, 106)), QColor(Qt::white));
    // The pad hangs directly under the field.
    EXPECT_EQ(padOffset, field->geometry().bottomLeft() + QPoint(0, 1));
    // Top row 7 8 9, bottom row 0 C M.
    const auto captionAt = [pad](QPoint p) {
        auto *key = qobject_cast<QToolButton *>(pad->childAt(p));
        return key ? key->text() : QString();
    };
    EXPECT_EQ(captionAt({10, 10}) + captionAt({40, 10}) + captionAt({66, 10}), "7 8 9 ");
    EXPECT_EQ(captionAt({10, 90}) + captionAt({40, 90}) + captionAt({66, 90}), "0 C M ");
}

} // namespace
