// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uNewMain.h"

#include "app/AboutText.h"
#include "app/AutoRefresh.h"
#include "app/AutoRefreshMenu.h"
#include "app/CellToolTips.h"
#include "app/ColumnHints.h"
#include "calc/CalculateGrid.h"
#include "app/ElidingStatusBar.h"
#include "app/FixedHeaderView.h"
#include "common/FormatSettings.h"
#include "quotes/GatewayOptions.h"
#include "app/GridCharts.h"
#include "app/GridMenu.h"
#include "app/ListFileWatcher.h"
#include "app/ListHint.h"
#include "app/ListReload.h"
#include "store/ListDocument.h"
#include "common/NumberText.h"
#include "store/ListFileError.h"
#include "app/CallLevelWarning.h"
#include "app/MutedCellDelegate.h"
#include "app/PositionsPage.h"
#include "calc/PnlChart.h"
#include "charts/ChartWindow.h"
#include "calc/OptionModel.h"
#include "controls/PressOnEnter.h"
#include "quotes/QuoteRefresh.h"
#include "quotes/QuoteSettings.h"
#include "dialogs/StockEditing.h"
#include "grid/GridPass.h"
#include "app/ValuationSwitch.h"
#include "app/VelmoraApplication.h"
#include "app/WindowSettings.h"
#include "app/WindowVolatilityLookup.h"
#include "controls/uNumberEdit.h"
#include "store/uXMLControl.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <exception>
#include <utility>

namespace {

constexpr int ClientWidth = 741;
constexpr int ClientHeight = 521;
constexpr int GridRowHeight = 19;
constexpr int IndexColumnWidth = 23;
// Widths of grid columns 1 to 15; column 0 is the index column.
const QList<int> DataColumnWidths = {130, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 68, 126, 56};
// The narrowest a column can be dragged to.
constexpr int LeastColumnWidth = 8;
// A rate above it is most likely a percent typed for a fraction (1.8 for 1.8 %).
constexpr double HighestLikelyRate = 0.3;

// "宋体" 12 pixels; machines without it show the CJK fonts that are there.
QFont WindowFont() {
    QFont font;
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"),
                      QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Noto Sans CJK SC")});
    font.setPixelSize(12);
    return font;
}

// A panel of the window: a plain widget with the button-face background and no bevel.
QWidget *NewPanel(const QString &name, QWidget *parent) {
    auto *panel = new QWidget(parent);
    panel->setObjectName(name);
    return panel;
}

QLabel *NewLabel(const QString &name, const QString &text, QWidget *parent, QPoint at) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->adjustSize();
    label->move(at);
    return label;
}

// A label that keeps its size whatever its text; longer texts are cut off at its edge.
QLabel *NewFixedLabel(const QString &name, const QString &text, QWidget *parent,
                      const QRect &geometry) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(geometry);
    return label;
}

QPushButton *NewButton(const QString &name, const QString &text, QWidget *parent,
                       const QRect &geometry) {
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    PressOnEnter(button);
    button->setGeometry(geometry);
    return button;
}

// A fixed-size label's height is that of one line of 宋体 12 px; a fallback font with a taller
// line gets the room it needs, so that no glyph or underline is cut off.
void FitLineHeight(QLabel *label) {
    label->resize(label->width(), qMax(label->height(), label->fontMetrics().height()));
}

void SetTextColor(QWidget *widget, const QColor &color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

} // namespace

TfrmNewMain::TfrmNewMain(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmNewMain"));
    setWindowTitle(QStringLiteral("Velmora"));
    setFont(WindowFont());
    // Any larger size, or maximised: the grid and the strips grow, the buttons keep their places.
    setMinimumSize(ClientWidth, ClientHeight);
    resize(ClientWidth, ClientHeight);
    m_columnWidths = ColumnWidthsSetting(DataColumnWidths, LeastColumnWidth);
    {
        // Qt's line edit lays its first, empty text out in the application's font before its own
        // font reaches it, which would load a second font (DejaVu Sans) at every start for
        // nothing. Every control here takes the window's font, so none shows the difference.
        const QFont applicationFont = QApplication::font();
        QApplication::setFont(font());
        CreateControls();
        QApplication::setFont(applicationFont);
    }
    ConnectHandlers();
    FormCreate();
    RestoreGeometry();
    sgStockList->setFocus();
}

void TfrmNewMain::RestoreGeometry() {
    const QByteArray kept = WindowGeometrySetting();
    if (kept.isEmpty() || !restoreGeometry(kept))
        resize(ClientWidth, ClientHeight);
}

void TfrmNewMain::SaveGeometry() const {
    SetWindowGeometrySetting(saveGeometry());
    SetColumnWidthsSetting(m_columnWidths);
    if (PositionsPage)
        PositionsPage->SaveColumnWidths();
}

TfrmNewMain::~TfrmNewMain() {
    // A window destroyed without being closed still frees the store it created, and only that.
    if (m_storeCreated)
        FormClose();
}

void TfrmNewMain::CreateControls() {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    CreateTopPanel();
    layout->addWidget(findChild<QWidget *>(QStringLiteral("Panel1")));

    QWidget *panel2 = NewPanel(QStringLiteral("Panel2"), this);
    auto *panel2Layout = new QVBoxLayout(panel2);
    panel2Layout->setContentsMargins(4, 4, 4, 4);
    PageControl1 = new QTabWidget(panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    panel2Layout->addWidget(PageControl1);
    layout->addWidget(panel2, 1);

    CreatePriceSheet();
    CreatePositionsSheet();
    CreateAboutSheet();
    PageControl1->setCurrentIndex(0);

    // A refresh summary longer than the bar ends in "…", the whole text in its tooltip.
    StatusBar1 = new TElidingStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFixedHeight(16);
    layout->addWidget(StatusBar1);
}

void TfrmNewMain::CreateTopPanel() {
    QWidget *panel1 = NewPanel(QStringLiteral("Panel1"), this);
    panel1->setFixedHeight(25);
    NewLabel(QStringLiteral("Label7"), QStringLiteral("所选日期："), panel1, {6, 7});

    DateTimePicker1 = new QDateEdit(QDate::currentDate(), panel1);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setDisplayFormat(QString::fromUtf8(FormatSettings::LongDateFormat));
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setGeometry(72, 2, 122, 20);

    lblInfo = NewFixedLabel(QStringLiteral("lblInfo"), QString(), panel1, {208, 8, 513, 12});
    QFont underlined = lblInfo->font();
    underlined.setUnderline(true);
    lblInfo->setFont(underlined);
    FitLineHeight(lblInfo);
    SetTextColor(lblInfo, Qt::red);
}

void TfrmNewMain::CreatePriceSheet() {
    auto *sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("TabSheet1"));
    PageControl1->addTab(sheet, QStringLiteral("最新价格信息"));
    auto *layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QWidget *panel4 = NewPanel(QStringLiteral("Panel4"), sheet);
    panel4->setFixedHeight(25);
    NewLabel(QStringLiteral("Label1"), QStringLiteral("无风险利率："), panel4, {2, 6});
    nedtfxll = new TNumberEdit(panel4);
    nedtfxll->setObjectName(QStringLiteral("nedtfxll"));
    nedtfxll->setGeometry(74, 2, 69, 20);
    QLabel *label2 = NewFixedLabel(QStringLiteral("Label2"),
                                   QStringLiteral("(参见：税后一年期银行存款利率)"), panel4,
                                   {143, 6, 244, 12});
    QFont italic = label2->font();
    italic.setItalic(true);
    label2->setFont(italic);
    FitLineHeight(label2);
    SetTextColor(label2, QColor(0, 0, 128));
    QLabel *label3 = NewFixedLabel(QStringLiteral("Label3"), QStringLiteral("当前版本：1.5"),
                                   panel4, {392, 5, 113, 14});
    QFont bold = label3->font();
    bold.setBold(true);
    bold.setPixelSize(14);
    label3->setFont(bold);
    FitLineHeight(label3);

    // Panel5 keeps the three editing buttons at the right edge of Panel4.
    auto *panel4Layout = new QHBoxLayout(panel4);
    panel4Layout->setContentsMargins(0, 0, 0, 0);
    panel4Layout->addStretch(1);
    QWidget *panel5 = NewPanel(QStringLiteral("Panel5"), panel4);
    panel5->setFixedWidth(189);
    panel4Layout->addWidget(panel5);
    btnAdd = NewButton(QStringLiteral("btnAdd"), QStringLiteral("新增"), panel5, {24, 2, 45, 20});
    btnUpdate =
        NewButton(QStringLiteral("btnUpdate"), QStringLiteral("修改"), panel5, {80, 2, 45, 20});
    btnDelete =
        NewButton(QStringLiteral("btnDelete"), QStringLiteral("删除"), panel5, {136, 2, 45, 20});
    layout->addWidget(panel4);

    CreateGrid(sheet);
    layout->addWidget(sgStockList, 1);

    ProgressBar1 = new QProgressBar(sheet);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setFixedHeight(16);
    ProgressBar1->hide();
    layout->addWidget(ProgressBar1);

    QWidget *panel3 = NewPanel(QStringLiteral("Panel3"), sheet);
    panel3->setFixedHeight(34);
    btnOther = NewButton(QStringLiteral("btnOther"), QStringLiteral("手工改价格"), panel3,
                         {4, 6, 126, 25});
    btnGetRealPrice = NewButton(QStringLiteral("btnGetRealPrice"), QStringLiteral("获取实盘数据"),
                                panel3, {201, 6, 126, 25});
    btnRefresh = NewButton(QStringLiteral("btnRefresh"), QStringLiteral("计算结果"), panel3,
                           {398, 6, 126, 25});
    btnClose =
        NewButton(QStringLiteral("btnClose"), QStringLiteral("退出"), panel3, {595, 6, 118, 25});
    layout->addWidget(panel3);

    // Holds the last quote answer; never shown.
    mmhtml = new QPlainTextEdit(QStringLiteral("mmhtml"), sheet);
    mmhtml->setObjectName(QStringLiteral("mmhtml"));
    mmhtml->setGeometry(488, 224, 185, 89);
    mmhtml->hide();
}

void TfrmNewMain::CreateGrid(QWidget *parent) {
    sgStockList = new QTableView(parent);
    sgStockList->setObjectName(QStringLiteral("sgStockList"));
    auto *headerRow = new TFixedHeaderView(Qt::Horizontal, GridRowHeight, sgStockList);
    headerRow->setObjectName(QStringLiteral("sgStockListHeader"));
    headerRow->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    headerRow->setDefaultSectionSize(56);
    // The columns can be widened (or narrowed) by dragging their headers' edges.
    headerRow->setSectionResizeMode(QHeaderView::Interactive);
    headerRow->setMinimumSectionSize(LeastColumnWidth);
    sgStockList->setHorizontalHeader(headerRow);
    sgStockListIndex = new TFixedHeaderView(Qt::Vertical, IndexColumnWidth, sgStockList);
    sgStockListIndex->setObjectName(QStringLiteral("sgStockListIndex"));
    sgStockListIndex->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    sgStockListIndex->setMinimumSectionSize(1);
    sgStockListIndex->setDefaultSectionSize(GridRowHeight);
    sgStockList->setVerticalHeader(sgStockListIndex);
    sgStockList->setModel(&m_grid);
    sgStockList->setItemDelegate(new TMutedCellDelegate(sgStockList, CallLevelWarningSetting()));

    sgStockList->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgStockList->setSelectionMode(QAbstractItemView::ContiguousSelection);
    sgStockList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid for the next control instead of walking its cells.
    sgStockList->setTabKeyNavigation(false);
    sgStockList->setShowGrid(true);
    sgStockList->setWordWrap(false);
    sgStockList->setTextElideMode(Qt::ElideNone);
    sgStockList->setCornerButtonEnabled(false);
    sgStockList->setFrameShape(QFrame::Box);
    sgStockList->setFrameShadow(QFrame::Plain);
    ShowWholeTextsInToolTips(sgStockList);
    ApplyColumnWidths();
    AddGridMenu(sgStockList, m_grid,
                {[this]() -> TGatewayOptions & {
                     if (!m_termsLookup)
                         m_termsLookup = std::make_unique<TGatewayOptions>(QuoteServerSetting());
                     return *m_termsLookup;
                 },
                 [this] { return m_quoteRefresh && m_quoteRefresh->IsRunning(); },
                 [this] { FillGrid(m_grid, LocalSetInfo->Count); }},
                {[this]() -> TWindowVolatilityLookup & {
                     if (!m_volatilityLookup)
                         m_volatilityLookup = std::make_unique<TWindowVolatilityLookup>(QuoteServerSetting());
                     return *m_volatilityLookup;
                 },
                 [this](const QString &text) { StatusBar1->showMessage(text); },
                 [this] { FillGrid(m_grid, LocalSetInfo->Count); }},
                {{[this] { return m_quoteRefresh && m_quoteRefresh->IsRunning(); },
                  [this] { FillGrid(m_grid, LocalSetInfo->Count); },
                  [this] { return m_autoRefresh ? m_autoRefresh->IntervalSeconds() : 0; },
                  [this] { return nedtfxll->GetValue(); }},
                 [this]() -> const TStockInfo * {
                     return m_selectedRow > 0 && m_selectedRow <= LocalSetInfo->Count ? &LocalSetInfo->Stocks[m_selectedRow - 1]
                                                                                       : nullptr;
                 }});
    actRemoveExpired = new QAction(QStringLiteral("删除已到期…"), sgStockList);
    actRemoveExpired->setObjectName(QStringLiteral("actRemoveExpired"));
    sgStockList->addAction(actRemoveExpired);
    connect(actRemoveExpired, &QAction::triggered, this, &TfrmNewMain::RemoveExpiredClick);
    AddGridCharts(sgStockList, this, {[this] { return sgStockList->currentIndex().row() + 1; },
                                      [this] { return ModelInputs(); },
                                      [this](const QString &code) -> std::optional<double> {
                                          if (!m_volatilityLookup)
                                              return std::nullopt;
                                          const auto fetched = m_volatilityLookup->Fetched(code);
                                          return fetched ? fetched->Figures[FilledWindow] : std::nullopt;
                                      }});
    // The model's switch stands apart from the copy and export items.
    auto *separator = new QAction(sgStockList);
    separator->setSeparator(true);
    sgStockList->addAction(separator);
    actValuation = CreateValuationAction(sgStockList);
    sgStockList->addAction(actValuation);
    mnuAutoRefresh = CreateAutoRefreshMenu(sgStockList, [this](int seconds) {
        if (m_autoRefresh)
            m_autoRefresh->SetInterval(seconds);
    });
    sgStockList->addAction(mnuAutoRefresh->menuAction());
}

void TfrmNewMain::CreatePositionsSheet() {
    // The page itself is made when its tab is first shown: making it costs a good part of the
    // window's start, and many sessions never open it.
    auto *sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("TabSheet2"));
    auto *layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    PageControl1->addTab(sheet, QStringLiteral("持仓盈亏"));
    connect(PageControl1, &QTabWidget::currentChanged, this, [this, sheet](int index) {
        if (PositionsPage || PageControl1->widget(index) != sheet)
            return;
        PositionsPage = new TPositionsPage([this](const QString &underlying) {
            if (!LocalSetInfo)
                return;
            NewPnlChartWindow(PnlChart(LocalSetInfo->Stocks, LocalSetInfo->Count, underlying,
                                       m_lastPass ? m_lastPass->Model : ModelInputs()),
                              this)
                ->show();
        });
        sheet->layout()->addWidget(PositionsPage);
        PositionsPage->show(); // a layout shows a widget added to a visible page only later
        UpdatePositions();
    });
}

void TfrmNewMain::UpdatePositions() {
    if (!LocalSetInfo || !PositionsPage)
        return;
    PositionsPage->Update(LocalSetInfo->Stocks, LocalSetInfo->Count, m_grid,
                          m_lastPass ? m_lastPass->Model : ModelInputs(), QDate::currentDate());
}

void TfrmNewMain::CreateAboutSheet() {
    auto *sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("TabSheet3"));
    PageControl1->addTab(sheet, QStringLiteral("软件说明"));
    auto *layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    Memo1 = new QPlainTextEdit(sheet);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setReadOnly(true);
    QPalette palette = Memo1->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    Memo1->setPalette(palette);
    Memo1->setPlainText(AboutTextLines().join(u'\n'));
    layout->addWidget(Memo1);
}

void TfrmNewMain::ConnectHandlers() {
    sgStockListIndex->SetDrawSection([this](QPainter &canvas, const QRect &rect, int row) {
        return sgStockListDrawCell(0, row, rect, canvas);
    });
    connect(sgStockList->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid())
                    sgStockListSelectCell(current.column() + 1, current.row() + 1);
            });
    // A click on the row that is already current moves nothing, yet selects it.
    connect(sgStockList, &QAbstractItemView::pressed, this, [this](const QModelIndex &index) {
        sgStockListSelectCell(index.column() + 1, index.row() + 1);
    });
    connect(&m_grid, &QAbstractItemModel::modelReset, this, &TfrmNewMain::ApplyColumnWidths);
    connect(sgStockList->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int section, int /*oldSize*/, int newSize) {
                if (section < m_columnWidths.size())
                    m_columnWidths[section] = newSize;
            });
    connect(nedtfxll, &QLineEdit::textChanged, this, [this] { RunGuarded([this] { nedtfxllChange(); }); });

    const auto onClick = [this](QPushButton *button, void (TfrmNewMain::*handler)()) {
        connect(button, &QPushButton::clicked, this,
                [this, handler] { RunGuarded([this, handler] { (this->*handler)(); }); });
    };
    onClick(btnAdd, &TfrmNewMain::btnAddClick);
    onClick(btnUpdate, &TfrmNewMain::btnUpdateClick);
    onClick(btnDelete, &TfrmNewMain::btnDeleteClick);
    onClick(btnOther, &TfrmNewMain::btnOtherClick);
    onClick(btnGetRealPrice, &TfrmNewMain::btnGetRealPriceClick);
    onClick(btnRefresh, &TfrmNewMain::btnRefreshClick);
    onClick(btnClose, &TfrmNewMain::btnCloseClick);
}

void TfrmNewMain::ApplyColumnWidths() {
    QHeaderView *headerRow = sgStockList->horizontalHeader();
    // The model's reset drops the sections' sizes: the ones last set (or dragged) come back.
    const QList<int> widths = m_columnWidths;
    for (int col = 0; col < widths.size(); ++col)
        headerRow->resizeSection(col, widths[col]);
}

void TfrmNewMain::FormCreate() {
    // The rate field is a plain entry field here: no calculator button (F4 still opens the pad).
    const QList<TNumberEdit *> numberEdits = findChildren<TNumberEdit *>();
    for (TNumberEdit *edit : numberEdits) {
        edit->Button()->setFixedWidth(0);
        edit->Button()->hide();
    }

    Q_ASSERT(!LocalSetInfo);
    RunGuarded([] { LocalSetInfo = new TLocalSetInfo(); });
    m_storeCreated = LocalSetInfo != nullptr;
    if (!m_storeCreated)
        return;
    CreateQuoteRefresh();
    CreateAutoRefresh();

    // A warrant that cannot be read ends the start-up here; the window opens unfilled.
    RunGuarded([this] {
        LocalSetInfo->LoadAll();
        DateTimePicker1->setDate(QDateTime::currentDateTime().addDays(1).date());
        FillGrid(m_grid, LocalSetInfo->Count);
    });
    CreateListFileWatcher();
    if (const int seconds = AutoRefreshSecondsSetting(); seconds > 0)
        m_autoRefresh->SetInterval(seconds);
}

void TfrmNewMain::CreateAutoRefresh() {
    TAutoRefresh::THooks hooks;
    hooks.Busy = [this] {
        return !LocalSetInfo || m_closeAfterRefresh || m_quoteRefresh->IsRunning() ||
               QApplication::activeModalWidget() != nullptr;
    };
    hooks.ListedMarkets = [] {
        QList<TMarket> markets;
        for (int i = 0; i < LocalSetInfo->Count; ++i)
            if (const TMarket market = MarketOfRule(LocalSetInfo->Stocks[i].SFLX); !markets.contains(market))
                markets << market;
        return markets;
    };
    hooks.Refresh = [this](const QList<TMarket> &markets, const QDate &today) {
        m_autoRefreshDay = today;
        m_quoteRefresh->Start([markets](const TStockInfo &record) {
            return markets.contains(MarketOfRule(record.SFLX));
        });
    };
    hooks.ShowStatus = [this](const QString &text) { StatusBar1->showMessage(text); };
    hooks.ShowMarks = [this](const std::optional<TPriceMarks::TStaleRule> &rule) {
        if (!m_quoteRefresh || !LocalSetInfo)
            return;
        m_quoteRefresh->PriceMarks().SetStaleRule(rule);
        if (m_grid.RowCount() >= LocalSetInfo->Count + 1)
            m_quoteRefresh->PriceMarks().ShowIn(m_grid, LocalSetInfo->Stocks, LocalSetInfo->Count);
    };
    m_autoRefresh = std::make_unique<TAutoRefresh>(std::move(hooks));
}

void TfrmNewMain::CreateListFileWatcher() {
    TListFileWatcher::THooks hooks;
    // A refresh writes its prices by the rows it started with, and a dialog edits the row it
    // opened: the list is read again once they have ended.
    hooks.Busy = [this] {
        return !LocalSetInfo || m_closeAfterRefresh || m_quoteRefresh->IsRunning() ||
               QApplication::activeModalWidget() != nullptr;
    };
    hooks.Reload = [this] { RunGuarded([this] { ReloadListFile(); }); };
    m_listWatcher = std::make_unique<TListFileWatcher>(LocalSetInfo->FileName(), std::move(hooks), this);
}

void TfrmNewMain::ReloadListFile() {
    // Read quietly first: a file no store can read is left to the next operation's message.
    if (TListDocument readable; !readable.Load(LocalSetInfo->FileName()))
        return;
    const TStockTable before = LocalSetInfo->Stocks;
    const int countBefore = LocalSetInfo->Count;
    // The table keeps what the file does not hold (the last pass's red marks, every digit) when
    // the file lists what it does, and stays whole when a warrant cannot be read.
    const auto keepTable = [&] {
        LocalSetInfo->Stocks = before;
        LocalSetInfo->Count = countBefore;
    };
    bool loaded = false;
    try {
        loaded = LocalSetInfo->LoadAll();
    } catch (...) {
        keepTable();
        throw;
    }
    if (!loaded || (SameListing(before, countBefore, LocalSetInfo->Stocks, LocalSetInfo->Count) &&
                    FloatToStr(LocalSetInfo->GetRiskFreeRate()) == FloatToStr(nedtfxll->GetValue()))) {
        keepTable();
        return;
    }
    const int count = LocalSetInfo->Count;
    const bool passRan = GridShowsCalculation(m_grid, countBefore);
    const QModelIndex current = sgStockList->currentIndex();
    const int currentRow = FollowedRow(before, countBefore, LocalSetInfo->Stocks, count, current.row() + 1);
    const int selectedRow = FollowedRow(before, countBefore, LocalSetInfo->Stocks, count, m_selectedRow);
    if (m_quoteRefresh)
        KeepMarksOfKeptPrices(m_quoteRefresh->PriceMarks(), before, countBefore, LocalSetInfo->Stocks, count);
    FillGrid(m_grid, count);
    if (passRan)
        CalculateAt(DateTimePicker1->date());
    if (currentRow > 0) {
        m_settingCurrentRow = true;
        sgStockList->selectionModel()->setCurrentIndex(
            m_grid.index(currentRow - 1, qMax(current.column(), 0)),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_settingCurrentRow = false;
    }
    m_selectedRow = selectedRow;
    StatusBar1->showMessage(QStringLiteral("列表文件已被其他程序修改，已重新读取"));
}

void TfrmNewMain::SetClock(TClock Clock) {
    if (m_quoteRefresh)
        m_quoteRefresh->SetClock(Clock);
    if (m_autoRefresh)
        m_autoRefresh->SetClock(std::move(Clock));
}

void TfrmNewMain::CreateQuoteRefresh() {
    const QString server = QuoteServerSetting();
    m_quoteRefresh = std::make_unique<TQuoteRefresh>(*LocalSetInfo, m_grid, server, AnswerFilePath(),
                                                     TQuoteLimits{}, QuoteConnectionsSetting(server));
    connect(m_quoteRefresh.get(), &TQuoteRefresh::Started, this,
            &TfrmNewMain::QuoteRefreshStarted);
    connect(m_quoteRefresh.get(), &TQuoteRefresh::ProgressChanged, ProgressBar1,
            &QProgressBar::setValue);
    connect(m_quoteRefresh.get(), &TQuoteRefresh::AnswerReceived, mmhtml,
            &QPlainTextEdit::setPlainText);
    connect(m_quoteRefresh.get(), &TQuoteRefresh::Finished, this,
            &TfrmNewMain::QuoteRefreshFinished);
}

void TfrmNewMain::FillGrid(TGridModel &grid, int count) {
    FillStockGrid(grid, *LocalSetInfo, count);
    // The last refresh's marks follow their warrants to the rows they now fill.
    if (m_quoteRefresh)
        m_quoteRefresh->PriceMarks().ShowIn(grid, LocalSetInfo->Stocks, count);
    for (int col = 1; col < StockGridColumns; ++col)
        grid.SetToolTip(col, 0, ColumnHint(TGridColumn(col)));
    // The grid starts with its first data row current, as no selection by the user.
    if (&grid == &m_grid && !sgStockList->currentIndex().isValid() && grid.RowCount() > 1) {
        m_settingCurrentRow = true;
        sgStockList->selectionModel()->setCurrentIndex(
            m_grid.index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_settingCurrentRow = false;
    }
    // Once a pass has run, the computed columns follow the rows they now fill (rows move up after
    // a delete, prices change after a refresh): the pass runs again, as it ran last.
    if (m_lastPass && &grid == &m_grid)
        RunPass(*m_lastPass);
    // A warrant saved by the dialog is valid again: repaint its index cell.
    sgStockListIndex->viewport()->update();
    nedtfxll->SetValue(LocalSetInfo->GetRiskFreeRate());
    ShowListHint(*StatusBar1, *LocalSetInfo, QDate::currentDate());
    if (&grid == &m_grid)
        UpdatePositions();
}

bool TfrmNewMain::sgStockListDrawCell(int col, int row, const QRect &rect, QPainter &canvas) {
    if (!LocalSetInfo || LocalSetInfo->Count < 1 || row < 1 || row > MaxStocks || col != 0)
        return false;
    const bool priceValid = LocalSetInfo->Stocks[row - 1].PriceValid;
    canvas.fillRect(rect, priceValid ? palette().color(QPalette::Button) : QColor(Qt::red));

    // The lines between the index cells, as the grid draws them between its other cells.
    QStyleOptionViewItem option;
    option.initFrom(sgStockList);
    const auto gridColor = static_cast<QRgb>(
        style()->styleHint(QStyle::SH_Table_GridLineColor, &option, sgStockList));
    canvas.setPen(QColor::fromRgba(gridColor));
    canvas.drawLine(rect.topRight(), rect.bottomRight());
    canvas.drawLine(rect.bottomLeft(), rect.bottomRight());

    // The number where the grid puts the texts of its other cells: inside the grid lines, after
    // the style's text margin, centred in the line's height.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, sgStockList) + 1;
    canvas.setFont(sgStockList->font());
    canvas.setPen(palette().color(QPalette::ButtonText));
    canvas.setClipRect(rect);
    canvas.drawText(rect.adjusted(margin, 0, -margin, -1), Qt::AlignLeft | Qt::AlignVCenter,
                    QString::number(row));
    return true;
}

void TfrmNewMain::sgStockListSelectCell(int /*col*/, int row) {
    if (m_settingCurrentRow)
        return;
    if (row >= 1)
        m_selectedRow = row;
}

void TfrmNewMain::nedtfxllChange() {
    if (!LocalSetInfo)
        return;
    const double rate = nedtfxll->GetValue();
    LocalSetInfo->SetRiskFreeRate(rate);
    // The field has no room for the percent beside it: its tooltip says it.
    nedtfxll->setToolTip(QStringLiteral("= %1 %/年").arg(rate * 100, 0, 'f', 2));
    // A rate typed as a percent is kept as typed, and the status bar asks about it.
    const QString warning = RateWarning(rate);
    if (!warning.isEmpty())
        StatusBar1->showMessage(warning);
    else if (StatusBar1->currentMessage() == m_rateWarning)
        StatusBar1->clearMessage();
    m_rateWarning = warning;
}

QString TfrmNewMain::RateWarning(double rate) {
    if (!(rate > HighestLikelyRate))
        return {};
    const auto number = [](double value) { return QString::number(value, 'g', 12); };
    return QStringLiteral("无风险利率 %1 即每年 %2 %，是否应为 %3？")
        .arg(number(rate), number(std::round(rate * 1e4) / 100), number(rate / 100));
}

void TfrmNewMain::EditSelectedStock(TEditMode mode) {
    if (!m_termsLookup)
        m_termsLookup = std::make_unique<TGatewayOptions>(QuoteServerSetting());
    if (!m_volatilityLookup)
        m_volatilityLookup = std::make_unique<TWindowVolatilityLookup>(QuoteServerSetting());
    if (!EditStock(this, mode, m_selectedRow, m_termsLookup.get(), m_volatilityLookup.get()))
        return;
    // Prices written by hand are no longer the last refresh's (the dialog edited the warrant of
    // the selected row, the first for none, the last for a row beyond the list).
    if (mode == emManualPrice && m_quoteRefresh && LocalSetInfo->Count > 0)
        m_quoteRefresh->PriceMarks().Forget(
            LocalSetInfo->Stocks[qBound(0, m_selectedRow - 1, LocalSetInfo->Count - 1)]);
    FillGrid(m_grid, LocalSetInfo->Count);
}

void TfrmNewMain::RemoveExpiredClick() {
    if (!LocalSetInfo)
        return;
    const QList<int> expired = LocalSetInfo->ExpiredStocks(QDate::currentDate());
    if (expired.isEmpty()) {
        QMessageBox::information(this, QStringLiteral("Velmora"),
                                 QStringLiteral("没有已到期的权证或期权（行权日期早于今天）。"));
        return;
    }
    // Held rows are named: removing them removes what the user holds of them too.
    QStringList held;
    for (int record : expired)
        if (const TStockInfo &stock = LocalSetInfo->Stocks[record]; stock.CCSL != 0)
            held << QStringLiteral("%1 %2（数量 %3）").arg(stock.QZCode, stock.QZName).arg(stock.CCSL);
    QString question = QStringLiteral("删除 %1 支已到期（行权日期早于今天）的权证或期权？").arg(expired.size());
    if (!held.isEmpty())
        question += QStringLiteral("\n其中持仓的 %1 支将连同持仓一并删除：\n%2").arg(held.size()).arg(held.join(u'\n'));
    if (QMessageBox::question(this, QStringLiteral("Velmora"), question,
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    try {
        if (!LocalSetInfo->RemoveStocks(expired))
            return; // the store has shown its message
    } catch (const EListFileError &error) {
        QMessageBox::critical(this, QStringLiteral("Velmora"), error.message());
        return;
    }
    FillGrid(m_grid, LocalSetInfo->Count);
}

void TfrmNewMain::btnAddClick() {
    EditSelectedStock(emAdd);
}

void TfrmNewMain::btnUpdateClick() {
    EditSelectedStock(emUpdate);
}

void TfrmNewMain::btnDeleteClick() {
    EditSelectedStock(emDelete);
}

void TfrmNewMain::btnOtherClick() {
    EditSelectedStock(emManualPrice);
}

void TfrmNewMain::btnGetRealPriceClick() {
    ProgressBar1->show();
    RefreshRealPrices();
}

void TfrmNewMain::FetchQuote(const QString &Symbol, const QString &FormatCode,
                             std::function<void(double)> Done) {
    // mmhtml gets a stored answer through AnswerReceived, as during a refresh.
    if (!m_quoteRefresh) {
        QMetaObject::invokeMethod(this, [Done = std::move(Done)] { Done(0); }, Qt::QueuedConnection);
        return;
    }
    m_quoteRefresh->FetchQuote(Symbol, FormatCode,
                               [Done = std::move(Done)](const TQuoteResult &result) { Done(result.Price); });
}

void TfrmNewMain::RefreshRealPrices() {
    if (m_quoteRefresh)
        m_quoteRefresh->Start();
}

void TfrmNewMain::QuoteRefreshStarted() {
    SetListButtonsEnabled(false);
    StatusBar1->showMessage(QStringLiteral("正在获取实盘数据（行情服务器 %1）……")
                                .arg(m_quoteRefresh->QuoteServer()));
}

void TfrmNewMain::QuoteRefreshFinished() {
    StatusBar1->showMessage(m_quoteRefresh->SummaryText());
    if (!m_closeAfterRefresh)
        SetListButtonsEnabled(true);
    const std::exception_ptr writeError = m_quoteRefresh->WriteError();
    if (writeError)
        RunGuarded([&writeError] { std::rethrow_exception(writeError); });
    bool calculated = false;
    if (const std::optional<QDate> day = std::exchange(m_autoRefreshDay, std::nullopt)) {
        const TAutoRefresh::TRefreshOutcome outcome{m_quoteRefresh->SummaryText(),
                                                    !m_quoteRefresh->SaveFailed(), !writeError};
        calculated = outcome.Saved && outcome.Written && LocalSetInfo && !m_closeAfterRefresh;
        if (calculated)
            CalculateAt(*day);
        m_autoRefresh->RefreshEnded(outcome);
    }
    // The prices the refresh wrote get their results, once a pass has run.
    if (!calculated && m_lastPass && LocalSetInfo && !m_closeAfterRefresh)
        RunPass(*m_lastPass);
    else if (!calculated && LocalSetInfo && !m_closeAfterRefresh)
        UpdatePositions(); // the prices it wrote, and which it could not fetch
    emit RefreshEnded();
    if (!m_closeAfterRefresh)
        return;
    // The refresh is still saying its end: close once it has returned. The buttons stay
    // disabled meanwhile, so that no dialog opens on a store about to be freed.
    QTimer::singleShot(0, this, [this] { close(); });
}

void TfrmNewMain::SetListButtonsEnabled(bool enabled) {
    for (QPushButton *button : {btnAdd, btnUpdate, btnDelete, btnOther, btnGetRealPrice})
        button->setEnabled(enabled);
    actRemoveExpired->setEnabled(enabled);
}

void TfrmNewMain::btnRefreshClick() {
    // During a quote refresh the bar is the refresh's: it stays until the refresh has ended.
    if (!m_quoteRefresh || !m_quoteRefresh->IsRunning())
        ProgressBar1->hide();
    CalculateAt(DateTimePicker1->date());
}

void TfrmNewMain::CalculateAt(const QDate &ValuationDay) {
    if (!LocalSetInfo)
        return;
    const int count = LocalSetInfo->Count;
    // After a start-up whose load failed the grid was never filled: fill it for the pass.
    if (m_grid.RowCount() < count + 1)
        FillGrid(m_grid, count);
    std::optional<TValuationInputs> model = ModelInputs();
    if (model) // the picker's date, or today's while automatic refresh runs in a session
        model->ValuationDate = ValuationDay;
    // Without its module the model's columns stay "***" and the status bar says why.
    if (const QString error = model ? OptionModelError() : QString(); !error.isEmpty()) {
        StatusBar1->showMessage(QStringLiteral("期权模型不可用：%1").arg(error));
        model.reset();
    }
    m_lastPass = TPassInputs{model};
    RunPass(*m_lastPass);
}

void TfrmNewMain::RunPass(const TPassInputs &inputs) {
    const int count = LocalSetInfo->Count;
    if (CalculateGrid(m_grid, LocalSetInfo->Stocks, count, inputs.Model, OptionLimitsSetting()))
        lblInfo->setText(QString::fromUtf8(PriceWarning));
    if (m_volatilityLookup)
        AddHistoricalVolatilityToolTips(m_grid, LocalSetInfo->Stocks, count, *m_volatilityLookup);
    sgStockListIndex->viewport()->update();
    UpdatePositions();
}

std::optional<TValuationInputs> TfrmNewMain::ModelInputs() const {
    if (!actValuation->isChecked())
        return std::nullopt;
    return TValuationInputs{DateTimePicker1->date(), nedtfxll->GetValue()};
}

void TfrmNewMain::btnCloseClick() {
    close();
}

void TfrmNewMain::closeEvent(QCloseEvent *event) {
    // A running refresh writes to the store once its request returns: the store is freed only
    // after the refresh has stopped, and the window closes then.
    if (m_quoteRefresh && m_quoteRefresh->IsRunning()) {
        m_closeAfterRefresh = true;
        m_quoteRefresh->Stop();
        StatusBar1->showMessage(
            QStringLiteral("正在停止获取实盘数据，当前请求结束后关闭窗口……"));
        event->ignore();
        return;
    }
    SaveGeometry();
    FormClose();
    QWidget::closeEvent(event);
}

void TfrmNewMain::FormClose() {
    Q_ASSERT(!m_quoteRefresh || !m_quoteRefresh->IsRunning());
    m_listWatcher.reset();
    m_autoRefresh.reset();
    m_quoteRefresh.reset();
    delete LocalSetInfo;
    LocalSetInfo = nullptr;
    // The destructor must not free a store created after this one.
    m_storeCreated = false;
}
