// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/OptionBoardWindow.h"

#include "app/ElidingStatusBar.h"
#include "app/OptionBoardSettings.h"
#include "calc/HistoricalVolatility.h"
#include "quotes/AddByCode.h"
#include "quotes/ExchangeSymbol.h"
#include "quotes/QuoteSettings.h"
#include "store/ListFileError.h"
#include "store/uXMLControl.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The funds whose options the exchanges list.
const QStringList ListedFunds = {QStringLiteral("510050"), QStringLiteral("510300"), QStringLiteral("510500"),
                                 QStringLiteral("588000"), QStringLiteral("588080"), QStringLiteral("159901"),
                                 QStringLiteral("159915"), QStringLiteral("159919"), QStringLiteral("159922")};

QLabel *NewLabel(const char *name, QWidget *parent) {
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// Takes a fraction: 0.2345 gives "23.45%".
QString Percent(double fraction) { return QString::number(fraction * 100, 'f', 2) + u'%'; }

// A board without a kept place opens over the window it came from, inside the screen as far as
// its size allows, instead of where the window manager puts a window without one (a corner).
void CentreOver(QWidget &board, const QWidget *parent) {
    if (!parent)
        return;
    // The parent may be a child widget, so its top-level window supplies the centre and the
    // screen.
    const QWidget *window = parent->window();
    QRect frame(QPoint(), board.size());
    frame.moveCenter(window->geometry().center());
    if (const QScreen *screen = window->screen()) {
        const QRect area = screen->availableGeometry();
        // right() is the last pixel inside the area, hence the + 1. std::clamp needs its low bound
        // not above its high one, which std::max ensures for a board wider than the screen: with
        // an area from 0 to 1023 and a width of 1180 the high bound would be -156, becomes 0, and
        // the board starts at the left edge.
        frame.moveLeft(std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() + 1 - frame.width())));
        frame.moveTop(std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() + 1 - frame.height())));
    }
    board.move(frame.topLeft());
}

// Each column as wide as its title, 58 pixels at least: "隐含波动率" would be cut at both sides.
void FitColumnsToTitles(QTableView &table) {
    const QHeaderView &header = *table.horizontalHeader();
    const QFontMetrics metrics(header.font());
    for (int col = 0; col < table.model()->columnCount(); ++col) {
        const QString title = table.model()->headerData(col, Qt::Horizontal).toString();
        // The 12 pixels leave room around the title: a text 40 wide gets the minimum of 58, one 60
        // wide gets 72.
        table.setColumnWidth(col, std::max(58, metrics.horizontalAdvance(title) + 12));
    }
}

} // namespace

// The order matters: the columns are loaded before CreateControls, which measures the model's
// headers, and the fund is put in cboFund before AskMonths, which reads it back from there. The
// first chain is asked for only once the months have answered.
TOptionBoardWindow::TOptionBoardWindow(const QString &quoteServer, THooks hooks, const QString &fund,
                                       const QString &month, QWidget *parent)
    : QWidget(parent, Qt::Window), m_hooks(std::move(hooks)), m_gateway(quoteServer), m_volatility(quoteServer) {
    setObjectName(QStringLiteral("frmOptionBoard"));
    setWindowTitle(QStringLiteral("期权T型报价"));
    resize(1180, 560);
    m_model.SetColumns(OptionBoardColumnsSetting());
    CreateControls();
    // Centring uses the size set by resize above, which therefore has to come first.
    if (const QByteArray kept = OptionBoardGeometrySetting(); kept.isEmpty() || !restoreGeometry(kept))
        CentreOver(*this, parent);
    cboFund->setCurrentText(fund);
    connect(&m_autoRefresh, &QTimer::timeout, this, &TOptionBoardWindow::AutoRefreshTick);
    // The one-second tick only polls; AutoRefreshTick decides whether a refresh is due, so a
    // changed interval takes effect without restarting the timer.
    m_autoRefresh.start(1000);
    AskMonths(month);
}

TOptionBoardWindow::~TOptionBoardWindow() = default;

// The widgets belong to the window through Qt's parent links, so the member pointers are not
// deleted by hand. Signals are connected last, when everything their handlers touch exists.
void TOptionBoardWindow::CreateControls() {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);
    auto *top = new QHBoxLayout;
    layout->addLayout(top);
    top->addWidget(new QLabel(QStringLiteral("标的："), this));
    cboFund = new QComboBox(this);
    cboFund->setObjectName(QStringLiteral("cboFund"));
    cboFund->setEditable(true);
    cboFund->addItems(ListedFunds);
    // Without this, pressing Enter would add each typed code to the list of funds.
    cboFund->setInsertPolicy(QComboBox::NoInsert);
    top->addWidget(cboFund);
    top->addWidget(new QLabel(QStringLiteral("月份："), this));
    cboMonth = new QComboBox(this);
    cboMonth->setObjectName(QStringLiteral("cboMonth"));
    cboMonth->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    top->addWidget(cboMonth);
    lblFund = NewLabel("lblFund", this);
    lblExpiry = NewLabel("lblExpiry", this);
    lblAtm = NewLabel("lblAtm", this);
    lblHistory = NewLabel("lblHistory", this);
    for (QLabel *label : {lblFund, lblExpiry, lblAtm, lblHistory})
        top->addWidget(label);
    top->addStretch(1);
    btnRefresh = new QPushButton(QStringLiteral("刷新"), this);
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    btnRefresh->setShortcut(QKeySequence(Qt::Key_F5));
    btnRefresh->setToolTip(QStringLiteral("刷新 (F5)"));
    top->addWidget(btnRefresh);

    tblBoard = new QTableView(this);
    tblBoard->setObjectName(QStringLiteral("tblBoard"));
    // The view does not own the model, which is a member of the window.
    tblBoard->setModel(&m_model);
    tblBoard->setSelectionBehavior(QAbstractItemView::SelectItems);
    tblBoard->setSelectionMode(QAbstractItemView::SingleSelection);
    tblBoard->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblBoard->setWordWrap(false);
    tblBoard->verticalHeader()->hide();
    tblBoard->verticalHeader()->setDefaultSectionSize(20);
    tblBoard->horizontalHeader()->setDefaultSectionSize(58);
    FitColumnsToTitles(*tblBoard);
    tblBoard->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    // Qt builds this menu from the table's own actions; the header's menu comes from
    // ShowColumnMenu instead.
    tblBoard->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *add = new QAction(QStringLiteral("加入列表"), tblBoard);
    add->setObjectName(QStringLiteral("actAddToList"));
    tblBoard->addAction(add);
    layout->addWidget(tblBoard, 1);

    StatusBar1 = new TElidingStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(true);
    layout->addWidget(StatusBar1);

    connect(btnRefresh, &QPushButton::clicked, this, &TOptionBoardWindow::RefreshClicked);
    // activated reports the user's picks only, not changes made by code, so filling the boxes
    // starts no request. returnPressed is needed as well, because a typed code need not match an
    // item.
    connect(cboFund, &QComboBox::activated, this, &TOptionBoardWindow::FundChosen);
    connect(cboFund->lineEdit(), &QLineEdit::returnPressed, this, &TOptionBoardWindow::FundChosen);
    connect(cboMonth, &QComboBox::activated, this, &TOptionBoardWindow::Refresh);
    connect(tblBoard, &QAbstractItemView::doubleClicked, this, &TOptionBoardWindow::AddContract);
    // The action carries no position, so it works on the current cell.
    connect(add, &QAction::triggered, this, [this] { AddContract(tblBoard->currentIndex()); });
    connect(tblBoard->horizontalHeader(), &QHeaderView::customContextMenuRequested, this,
            &TOptionBoardWindow::ShowColumnMenu);
}

QString TOptionBoardWindow::Fund() const { return cboFund->currentText().trimmed(); }

// The item's data is the bare month, while its text adds the expiry. An empty box gives an empty
// string, which Refresh and RefreshClicked take to mean that no months are there yet.
QString TOptionBoardWindow::Month() const { return cboMonth->currentData().toString(); }

// The menu lives on the stack: exec returns only when it has closed, so the handlers below run
// while it still exists. A toggle is applied and saved at once.
void TOptionBoardWindow::ShowColumnMenu(const QPoint &at) {
    QMenu menu(this);
    for (const TBoardColumn column : AllBoardColumns()) {
        QAction *action = menu.addAction(BoardColumnTitle(column));
        action->setCheckable(true);
        // Set before the handler is connected, so that showing the present state does not count as
        // a toggle.
        action->setChecked(m_model.Columns().contains(column));
        connect(action, &QAction::toggled, this, [this, column](bool shown) {
            QList<TBoardColumn> columns;
            // The list is rebuilt from AllBoardColumns rather than appended to, which keeps the
            // board's order. The toggled column follows `shown`, the others keep their state: with
            // bid and ask shown, switching ask off leaves bid alone, and switching last on gives
            // all three.
            for (const TBoardColumn each : AllBoardColumns())
                if (each == column ? shown : m_model.Columns().contains(each))
                    columns << each;
            if (columns.isEmpty())
                return; // a side keeps one column at least
            m_model.SetColumns(columns);
            SetOptionBoardColumnsSetting(columns);
            // A column shown or hidden shifts those after it, so the widths are all fitted anew,
            // including any the user dragged.
            tblBoard->resizeColumnsToContents();
        });
    }
    menu.exec(tblBoard->horizontalHeader()->mapToGlobal(at));
}

// The month shown for the old fund is not carried over: an empty one makes MonthsAnswered take the
// first listed.
void TOptionBoardWindow::FundChosen() { AskMonths({}); }

// m_wantedMonth still holds what the last AskMonths was given, so a retry after a failure keeps
// the month the window was opened on.
void TOptionBoardWindow::RefreshClicked() {
    if (Month().isEmpty())
        AskMonths(m_wantedMonth);
    else
        Refresh();
}

// A code that fails the check leaves the months and the table as they were. Otherwise both are
// emptied before the request, so the table does not show the previous fund's contracts during the
// wait; Month() is then empty, which also holds back Refresh until the months are in.
void TOptionBoardWindow::AskMonths(const QString &wanted) {
    m_wantedMonth = wanted;
    const QString fund = Fund();
    if (!QRegularExpression(QStringLiteral("^\\d{6}$")).match(fund).hasMatch()) {
        StatusBar1->showMessage(QStringLiteral("标的代码应为 6 位数字：%1").arg(fund));
        return;
    }
    cboMonth->clear();
    m_chain.reset();
    m_model.SetBoard({});
    lblHistory->clear();
    StatusBar1->showMessage(QStringLiteral("正在读取 %1 的月份…").arg(fund));
    // `wanted` is captured by value, as the reference may be gone when the answer comes.
    m_gateway.Months(fund, [this, wanted](const auto &answer) { MonthsAnswered(answer, wanted); });
}

// There are three outcomes: no value means the request failed, an empty list means the fund has no
// months, and otherwise the box is filled and the chain asked for. After the first two the box
// stays as it is, and while it is empty 刷新 asks for the months again.
void TOptionBoardWindow::MonthsAnswered(const TGatewayOptions::TMonthsAnswer &answer, const QString &wanted) {
    if (!answer.Months || answer.Months->isEmpty()) {
        StatusBar1->showMessage(answer.Months ? QStringLiteral("%1 没有挂牌的月份").arg(Fund())
                                              : QStringLiteral("读取月份失败：%1").arg(answer.Failure));
        return;
    }
    // Cleared again, in case an earlier answer has filled the box since AskMonths emptied it.
    cboMonth->clear();
    for (const TOptionMonth &month : *answer.Months)
        cboMonth->addItem(QStringLiteral("%1（%2）").arg(month.Month, month.Expiry.toString(QStringLiteral("M月d日"))),
                          month.Month);
    // findData gives -1 for a month not in the box, and the first is then taken: with 2506 wanted
    // and 2507 and 2508 listed, 2507 is shown.
    const int at = cboMonth->findData(wanted);
    cboMonth->setCurrentIndex(at >= 0 ? at : 0);
    // The fund's 60-day historical volatility, once the history answers.
    const QString fund = Fund();
    m_volatility.LookUp(ExchangeSymbol(fund), [this, fund](const TVolatilityResult &result) {
        // Another fund may have been chosen while the history was on its way; its label must not
        // get this one's figure.
        if (fund != Fund())
            return;
        lblHistory->setText(result.Figures
                                ? QStringLiteral("60日历史波动率 %1").arg(VolatilityText(result.Figures->Figures[FilledWindow]))
                                : QString());
        // A failure is told only here, since the board works without the history and the status
        // line is used by the refresh.
        lblHistory->setToolTip(result.Failure);
    });
    // The chain does not wait for the volatility; the two answers may come in either order.
    Refresh();
}

// One chain request runs at a time: m_refreshing turns further calls away, from the timer, the
// button or the month box, until ChainAnswered lowers it.
void TOptionBoardWindow::Refresh() {
    if (Month().isEmpty() || m_refreshing)
        return;
    // Raised before Chain is called, so that even a callback run at once would leave the flag
    // lowered.
    m_refreshing = true;
    btnRefresh->setEnabled(false);
    StatusBar1->showMessage(QStringLiteral("正在刷新 %1 %2…").arg(Fund(), Month()));
    m_gateway.Chain(Fund(), Month(), [this](const auto &answer) { ChainAnswered(answer); });
}

// Releases the refresh lock first, on success and failure alike. A failure then only greys the
// table, while a chain is made into a board and the labels are written from both. Refreshed comes
// last on either path, when table and status line are final.
void TOptionBoardWindow::ChainAnswered(const TGatewayOptions::TChainAnswer &answer) {
    m_refreshing = false;
    btnRefresh->setEnabled(true);
    // A failed refresh sets the time too: AutoRefreshTick counts from it, so a server that keeps
    // failing is asked once per interval and not every second.
    m_lastRefresh = m_clock();
    if (!answer.Chain) {
        // The last figures stay, greyed, as the main grid keeps its prices.
        m_model.SetStale(true);
        StatusBar1->showMessage(QStringLiteral("刷新失败，显示的是上次的数据：%1").arg(answer.Failure));
        emit Refreshed();
        return;
    }
    m_chain = answer.Chain;
    TBoardInputs inputs;
    inputs.FundLast = m_chain->UnderlyingLast;
    // The rate and the limit overrides are read for each answer, so a change to either counts from
    // the next refresh on.
    inputs.Rate = m_hooks.Rate();
    inputs.Now = m_lastRefresh;
    inputs.LimitOverrides = OptionLimitsSetting();
    TOptionBoard board = BuildOptionBoard(m_chain->Calls, m_chain->Puts, m_chain->Books, inputs);
    QString fundText = QStringLiteral("%1 %2").arg(m_chain->UnderlyingName, QString::number(m_chain->UnderlyingLast, 'f', 3));
    // Without a previous close no percentage is shown. The plus is added by hand, as a negative
    // number brings its own sign: against 3.000, a price of 3.030 gives +1.00% and 2.970 gives
    // -1.00%.
    if (m_chain->UnderlyingPreviousClose)
        fundText += QStringLiteral("（%1%2%）")
                        .arg(m_chain->UnderlyingLast >= *m_chain->UnderlyingPreviousClose ? QStringLiteral("+") : QString())
                        .arg(QString::number((m_chain->UnderlyingLast / *m_chain->UnderlyingPreviousClose - 1) * 100, 'f', 2));
    lblFund->setText(fundText);
    // Days are counted from BeijingTime's date, not from the machine's local one. From 20 June to
    // an expiry on 25 June is 5, and on the expiry day itself 0.
    const QDate today = BeijingTime(m_lastRefresh).date();
    lblExpiry->setText(m_chain->Expiry.isValid()
                           ? QStringLiteral("到期日 %1，剩 %2 天").arg(m_chain->Expiry.toString(Qt::ISODate)).arg(today.daysTo(m_chain->Expiry))
                           : QString());
    lblAtm->setText(QStringLiteral("平值隐含波动率 %1").arg(board.AtmVolatility ? Percent(*board.AtmVolatility) : QStringLiteral("—")));
    QString status = QStringLiteral("刷新于 %1，%2 个合约；%3")
                         .arg(BeijingTime(m_lastRefresh).toString(QStringLiteral("HH:mm:ss")))
                         .arg(m_chain->Calls.size() + m_chain->Puts.size())
                         .arg(board.LimitsSummary());
    if (board.Unquoted > 0)
        status += QStringLiteral("；%1 个合约没有行情").arg(board.Unquoted);
    // The board is moved away here, so whatever reads it, the status text included, has to be
    // built above.
    m_model.SetBoard(std::move(board));
    m_model.SetStale(false);
    if (!m_columnsSized) { // once: later the user's widths stay
        tblBoard->resizeColumnsToContents();
        m_columnsSized = true;
    }
    // The list can change in the main window between refreshes, so the marks are renewed with each
    // board.
    ShowListed();
    StatusBar1->showMessage(status);
    emit Refreshed();
}

// Builds the whole set anew instead of adding to it, so a code that has left the list loses its
// mark. Without a list the set is empty.
void TOptionBoardWindow::ShowListed() {
    QSet<QString> codes;
    if (LocalSetInfo)
        for (int i = 0; i < LocalSetInfo->Count; ++i)
            codes.insert(LocalSetInfo->Stocks[i].QZCode.trimmed());
    m_model.SetListed(codes);
}

// A strike cell, a side without a contract or a missing list ends the call silently. Otherwise the
// result is tested in a fixed order, already listed, refused, then added, and the status line
// gives the first that applies.
void TOptionBoardWindow::AddContract(const QModelIndex &index) {
    const TBoardContract *contract = m_model.ContractAt(index);
    if (!contract || !LocalSetInfo)
        return;
    const QString code = contract->Row.QZCode;
    // The contract is turned away while the list is busy, not queued: the user has to add it again
    // later.
    if (m_hooks.ListBusy()) {
        StatusBar1->showMessage(QStringLiteral("正在刷新行情，稍后再加入 %1").arg(code));
        return;
    }
    try {
        const TAddToListResult result = AddToList(*LocalSetInfo, {contract->Row});
        if (!result.Listed.isEmpty())
            StatusBar1->showMessage(QStringLiteral("%1：已在列表中").arg(code));
        else if (!result.Refused.isEmpty())
            StatusBar1->showMessage(result.Refused);
        else if (!result.Added.isEmpty()) {
            // Only a real addition has the main grid refilled; the other outcomes leave it alone.
            m_hooks.ListChanged();
            StatusBar1->showMessage(QStringLiteral("已加入：%1 %2").arg(code, contract->Row.QZName));
        }
    } catch (const EListFileError &error) {
        StatusBar1->showMessage(error.message());
    }
    // Runs after an error as well, so the marks follow whatever the list holds now.
    ShowListed();
}

// Refreshes when the interval is on, no request is running, the market is in session and the
// interval has passed since the last answer. With 30 seconds and an answer at 10:00:00, the first
// tick from 10:00:30 on asks again.
void TOptionBoardWindow::AutoRefreshTick() {
    const int seconds = m_hooks.AutoRefreshSeconds();
    if (seconds <= 0 || m_refreshing || !InSession(TMarket::ShanghaiShenzhen, m_clock()))
        return;
    // The time is invalid until a first answer has come, and then there is no interval to wait
    // for.
    if (m_lastRefresh.isValid() && m_lastRefresh.secsTo(m_clock()) < seconds)
        return;
    Refresh();
}

// The timer is stopped here because a window deleted on close lives on until the event loop
// deletes it, and a tick in between could start a request.
void TOptionBoardWindow::closeEvent(QCloseEvent *event) {
    SetOptionBoardGeometrySetting(saveGeometry());
    m_autoRefresh.stop();
    QWidget::closeEvent(event);
}
