// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ModalAnswerer.h"
#include "app/uNewMain.h"
#include "store/uXMLControl.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// Each test gets its own data, settings and cache folders ($XDG_DATA_HOME, $XDG_CONFIG_HOME,
// $XDG_CACHE_HOME), so the window finds or creates its list file there and reads no settings of
// the user's, and every message box is answered and recorded. The settings and cache folders in
// force before are back once the test has ended.
class MainWindowFixture : public ::testing::Test {
protected:
    MainWindowFixture()
        : m_oldConfigHome(qgetenv("XDG_CONFIG_HOME")), m_oldCacheHome(qgetenv("XDG_CACHE_HOME")) {}
    ~MainWindowFixture() override {
        qputenv("XDG_CONFIG_HOME", m_oldConfigHome);
        qputenv("XDG_CACHE_HOME", m_oldCacheHome);
    }

    void SetUp() override {
        ASSERT_TRUE(m_dataHome.isValid());
        qputenv("XDG_DATA_HOME", m_dataHome.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", ConfigHome().toUtf8());
        qputenv("XDG_CACHE_HOME", (m_dataHome.path() + QStringLiteral("/cache")).toUtf8());
    }

    // The test's own $XDG_CONFIG_HOME, below its data folder.
    QString ConfigHome() const { return m_dataHome.path() + QStringLiteral("/config"); }

    void TearDown() override {
        m_window.reset();
        ASSERT_EQ(LocalSetInfo, nullptr);
    }

    QString ListFile() const { return m_dataHome.path() + QStringLiteral("/velmora/QZ_Info.XML"); }

    // The list file as a store that is not the window's sees it; writes the default file first
    // when there is none yet.
    std::unique_ptr<TLocalSetInfo> OpenList() const {
        QDir().mkpath(QFileInfo(ListFile()).path());
        auto store = std::make_unique<TLocalSetInfo>(ListFile());
        store->LoadAll();
        return store;
    }

    // Writes a list of `count` warrants (copies of the built-in ones) before the window starts.
    void WriteList(int count) const {
        auto store = OpenList();
        const TStockInfo first = store->Stocks[0];
        while (store->Count > count)
            store->RemoveStock(store->Count - 1);
        store->SaveAllStocks();
        while (store->Count < count)
            store->AddStock(first);
    }

    TfrmNewMain &OpenWindow() {
        m_window = std::make_unique<TfrmNewMain>();
        m_window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        return *m_window;
    }

    template <typename T>
    T *Child(const char *name) const {
        T *child = m_window->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    // Writes `text` as the settings file velmora.ini the window reads when it is created.
    void WriteSettings(const QByteArray &text) const {
        QDir().mkpath(ConfigHome() + QStringLiteral("/velmora"));
        QFile settings(ConfigHome() + QStringLiteral("/velmora/velmora.ini"));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        ASSERT_EQ(settings.write(text), text.size());
    }

    QTableView *Grid() const { return Child<QTableView>("sgStockList"); }

    // The table of the page "持仓盈亏", whose tab is shown first: the page is made then.
    QTableView *PositionsTable() const {
        auto *pages = Child<QTabWidget>("PageControl1");
        pages->setCurrentWidget(Child<QWidget>("TabSheet2"));
        return Child<QTableView>("tvPositions");
    }

    // The colour painted in the middle-left of the index cell of grid row `row`, away from
    // its number and from the grid lines.
    QColor IndexCellColor(int row) const {
        QHeaderView *index = Grid()->verticalHeader();
        const QImage image = index->viewport()->grab().toImage();
        const int top = index->sectionViewportPosition(row - 1);
        return image.pixelColor(2, top + index->sectionSize(row - 1) / 2);
    }

    QColor ButtonFace() const { return m_window->palette().color(QPalette::Button); }

    QByteArray m_oldConfigHome;
    QByteArray m_oldCacheHome;
    QTemporaryDir m_dataHome;
    ModalAnswerer m_answerer;
    std::unique_ptr<TfrmNewMain> m_window;
};
