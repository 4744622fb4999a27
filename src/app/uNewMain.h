// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "grid/GridModel.h"
#include "common/TradingSessions.h"
#include "calc/WarrantValuation.h"
#include "dialogs/uSetStockInfo.h"

#include <QDate>
#include <QWidget>

#include <functional>

#include <memory>
#include <optional>

class QAction;
class QCloseEvent;
class QDateEdit;
class QLabel;
class QMenu;
class QPainter;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class QTabWidget;
class TFixedHeaderView;
class TAutoRefresh;
class TElidingStatusBar;
class TNumberEdit;
class TGatewayOptions;
class TPositionsPage;
class TListFileWatcher;
class TQuoteRefresh;
class TWindowVolatilityLookup;

// Velmora's main window: the warrant grid sgStockList with its coloured index column, the
// risk-free rate field nedtfxll, the buttons, the quote refresh behind "获取实盘数据", the page
// "持仓盈亏" of the rows held (PositionsPage.h, made when TabSheet2 is first shown) and the page
// "软件说明". Creating it runs FormCreate, which creates the one store LocalSetInfo; closing it
// frees the store, after a running quote refresh has stopped.
//
// The quote server and the answer file are read once, when the window is created:
// QuoteServerSetting() ($XDG_CONFIG_HOME/velmora/velmora.ini) and AnswerFilePath().
// The grid's context menu holds the option model's switch (ValuationSwitch): when it is checked,
// "计算结果" fills columns 9 and 13 from the model, valued at DateTimePicker1's date with
// nedtfxll's rate. Its submenu "自动刷新" (AutoRefreshMenu) runs the refresh and the
// calculation in trading hours (TAutoRefresh), valued at today's date.
// nedtfxll's rate. Its "价值图…" and "波动率微笑…", and a double-click on a name cell, open the
// current row's charts with the same inputs (GridCharts).
//
// It opens at 741 × 521 (or the size, position and maximised state kept at its last close) and
// can be made larger or maximised: the grid and the strips grow, the buttons keep their places.
// The grid's columns can be widened by dragging; their widths are kept too (WindowSettings.h).
// A cell whose text does not fit shows it whole in its tooltip (CellToolTips.h); each column
// header's tooltip says what the column holds (ColumnHints.h). The rate field's tooltip gives the
// rate as a yearly percent; a rate above 0.3 is stored as typed and the status bar asks whether a
// fraction was meant.
//
// Inner widgets carry their names (findChild): Panel1, Label7, DateTimePicker1, lblInfo, Panel2,
// PageControl1, TabSheet1, Panel4, Label1, nedtfxll, Label2, Label3, Panel5, btnAdd, btnUpdate,
// btnDelete, sgStockList, ProgressBar1, Panel3, btnOther, btnGetRealPrice, btnRefresh, btnClose,
// mmhtml, TabSheet3, Memo1, StatusBar1.
class TfrmNewMain final : public QWidget {
    Q_OBJECT

public:
    explicit TfrmNewMain(QWidget *parent = nullptr);
    ~TfrmNewMain() override;

    // False when FormCreate could not create the store; its message has been shown, and the
    // application ends with status 1 instead of showing the window. False again once FormClose
    // has freed the store.
    bool StoreCreated() const { return m_storeCreated; }

    // The grid row (1-based) selected last, by a click (also on the current row), the keyboard
    // or the grid itself; 0 until the user selects one.
    int SelectedRow() const { return m_selectedRow; }

    // The texts of sgStockList.
    TGridModel &Grid() { return m_grid; }

    // Rebuilds the header row (its tooltips: ColumnHint) and the static columns of `count` rows
    // from LocalSetInfo; once a calculation pass has run ("计算结果", automatic refresh), runs it
    // again with the same inputs, so that the computed columns, the index cells' colours and
    // lblInfo's warning follow the rows (before the first pass those columns stay empty). Then
    // shows the stored risk-free rate in nedtfxll, which writes it back through nedtfxllChange.
    // REQUIRES: LocalSetInfo exists.
    void FillGrid(TGridModel &grid, int count);

    // One quote request for Symbol with FormatCode: Done gets, from the event loop, the number on
    // the first line of the answer, or 0 on any failure. An answer stored in the answer file
    // replaces the text of mmhtml. It goes through the quote refresh's client, which lives with
    // the store: 0 without one. Never throws.
    void FetchQuote(const QString &Symbol, const QString &FormatCode, std::function<void(double)> Done);

    // Starts fetching the last price of every warrant and of its stock into the records, the list
    // file and grid columns 2 and 3, moving ProgressBar1 from 0 to 100; mmhtml gets each stored
    // answer. While it runs the window repaints and takes input, but "新增", "修改", "删除",
    // "手工改价格" and "获取实盘数据" are disabled; at its end StatusBar1 says how many requests
    // failed and why the first did, and RefreshEnded follows. Does nothing while a refresh runs
    // or without a store. A list file that cannot be written ends the refresh there and its
    // error is shown, with the buttons enabled again and the prices fetched before it kept; one
    // that cannot be read to save the prices ends it the same way after the store's one
    // message, and StatusBar1 names the list file.
    void RefreshRealPrices();

    // Automatic refresh, switched by the grid's submenu "自动刷新"; none once the store is freed.
    TAutoRefresh *AutoRefresh() { return m_autoRefresh.get(); }
    // The clock of automatic refresh and of the price marks' times; the system's unless a test
    // sets another.
    void SetClock(TClock Clock);

signals:
    // A quote refresh has ended (the button's or automatic refresh's), after the status bar and
    // the buttons say so.
    void RefreshEnded();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void CreateControls();
    void CreateTopPanel();
    void CreatePriceSheet();
    void CreateGrid(QWidget *parent);
    void CreatePositionsSheet();
    void CreateAboutSheet();
    // Shows the rows held on "持仓盈亏" with the last pass's model inputs (before the first pass
    // the switch's): when the page is first shown, and after each fill of the grid, pass and
    // refresh once it has been.
    void UpdatePositions();
    void ConnectHandlers();
    void ApplyColumnWidths();
    void CreateQuoteRefresh();
    // The handlers of the refresh's start and end.
    void QuoteRefreshStarted();
    void QuoteRefreshFinished();
    // The buttons that could change the list or start a second refresh.
    void SetListButtonsEnabled(bool enabled);
    // The option model's inputs (DateTimePicker1's date, nedtfxll's rate), or nothing when its
    // switch is off.
    std::optional<TValuationInputs> ModelInputs() const;
    // The window's size, position and maximised state and the grid's column widths, kept in
    // the settings file (WindowSettings.h): restored at the start, saved at the close.
    void RestoreGeometry();
    void SaveGeometry() const;
    // The status bar's question about a rate above 0.3 ("无风险利率 1.8 即每年 180 %，是否应为
    // 0.018？"); empty for a likely rate.
    static QString RateWarning(double rate);

    void FormCreate();
    void FormClose();
    bool sgStockListDrawCell(int col, int row, const QRect &rect, QPainter &canvas);
    void sgStockListSelectCell(int col, int row);
    void nedtfxllChange();
    // Opens the editing dialog in `mode` for the selected row; refills the grid after a save.
    void EditSelectedStock(TEditMode mode);
    void btnAddClick();
    void btnUpdateClick();
    void btnDeleteClick();
    void btnOtherClick();
    void btnGetRealPriceClick();
    void btnRefreshClick();
    // The calculation pass over the grid; the option model, when switched on, values the
    // warrants at ValuationDay. Later fills run it again with the same inputs.
    void CalculateAt(const QDate &ValuationDay);
    // What a pass was run with: the option model's inputs, none when it was off or unavailable.
    struct TPassInputs {
        std::optional<TValuationInputs> Model;
    };
    void RunPass(const TPassInputs &inputs);
    // The hooks through which automatic refresh works on this window.
    void CreateAutoRefresh();
    void btnCloseClick();
    // Watches the list file (TListFileWatcher): a change by another program is read again.
    void CreateListFileWatcher();
    // Reads the list file again after it changed. When it lists other warrants, terms, prices or
    // another rate than the window holds, the grid is refilled (and the calculation pass run
    // again when one had run), the selection stays with its warrant (a warrant gone leaves it at
    // its row), the marks of the prices kept stay with their warrants, and StatusBar1 says so;
    // otherwise (the window's own write) the table stays as the window made it. A file that
    // cannot be read is left to the next operation, which says why.
    void ReloadListFile();
    // "删除已到期…": removes every row whose exercise date lies before today, after a
    // confirmation naming how many, in one rewrite of the list file.
    void RemoveExpiredClick();

    TGridModel m_grid;
    bool m_storeCreated = false;
    int m_selectedRow = 0;
    // Set while FillGrid makes the first data row current, which is no selection by the user.
    bool m_settingCurrentRow = false;
    // The refresh over the store, whose client also serves FetchQuote; created with the store
    // and freed before it.
    std::unique_ptr<TQuoteRefresh> m_quoteRefresh;
    // The look-up of options' terms behind the editing dialog's "按代码填写", over the settings'
    // quote server; made when the first dialog opens.
    std::unique_ptr<TGatewayOptions> m_termsLookup;
    // Backs the editing dialog's "取历史波动率"; made with the first dialog.
    std::unique_ptr<TWindowVolatilityLookup> m_volatilityLookup;
    std::unique_ptr<TAutoRefresh> m_autoRefresh;
    std::unique_ptr<TListFileWatcher> m_listWatcher;
    // The valuation day of the calculation pass after the running refresh, when automatic
    // refresh started it.
    std::optional<QDate> m_autoRefreshDay;
    // Set when a close arrived during a refresh: the window closes once the refresh has stopped.
    bool m_closeAfterRefresh = false;
    // The inputs of the last calculation pass; none before the first.
    std::optional<TPassInputs> m_lastPass;
    // The widths of grid columns 1 to 15: the kept ones, then as the user drags them.
    QList<int> m_columnWidths;
    // The rate's question the status bar shows; empty when none.
    QString m_rateWarning;

    QDateEdit *DateTimePicker1 = nullptr;
    QLabel *lblInfo = nullptr;
    QTabWidget *PageControl1 = nullptr;
    TNumberEdit *nedtfxll = nullptr;
    QPushButton *btnAdd = nullptr;
    QPushButton *btnUpdate = nullptr;
    QPushButton *btnDelete = nullptr;
    QTableView *sgStockList = nullptr;
    TFixedHeaderView *sgStockListIndex = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *btnOther = nullptr;
    QPushButton *btnGetRealPrice = nullptr;
    QPushButton *btnRefresh = nullptr;
    QPushButton *btnClose = nullptr;
    QAction *actValuation = nullptr;
    QAction *actRemoveExpired = nullptr;
    QMenu *mnuAutoRefresh = nullptr;
    QPlainTextEdit *mmhtml = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    TPositionsPage *PositionsPage = nullptr;
    TElidingStatusBar *StatusBar1 = nullptr;
};
