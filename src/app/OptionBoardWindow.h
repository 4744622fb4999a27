// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/OptionBoardModel.h"
#include "common/TradingSessions.h"
#include "quotes/GatewayOptions.h"
#include "quotes/VolatilityClient.h"

#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class TElidingStatusBar;

// The option board (T型报价) of one fund and month, a top-level window of its own: at the top the
// fund (cboFund, the listed funds or a typed code), the month (cboMonth, from the months form),
// the fund's last price and change (lblFund), the days to expiry (lblExpiry), the month's
// at-the-money implied volatility (lblAtm) and the fund's 60-day historical volatility once known
// (lblHistory), "刷新" (btnRefresh, F5); the board (tblBoard, TOptionBoardModel) and a status
// line (StatusBar1) saying when the figures were fetched and the limits' check, or why a refresh
// failed (the last figures are kept, greyed). The header's context menu shows or hides columns.
// A double-click on a contract, or "加入列表" in the board's context menu, adds it to the list
// (AddByCode.h) and the main window's grid follows; one listed already says so. With the main
// window's automatic refresh on and the mainland market in session the board refreshes at the
// same interval. Size and columns are kept in the settings file (OptionBoardSettings.h); closing
// the window ends its requests. Object name frmOptionBoard.
class TOptionBoardWindow final : public QWidget {
    Q_OBJECT

public:
    struct THooks {
        std::function<bool()> ListBusy;     // true while the list may not change
        std::function<void()> ListChanged;  // the list has grown: the main grid is refilled
        std::function<int()> AutoRefreshSeconds; // the main window's interval; 0 when off
        std::function<double()> Rate;       // the list's risk-free rate
    };

    // Opens on `fund`'s month `month`; an empty month takes the nearest one listed.
    TOptionBoardWindow(const QString &quoteServer, THooks hooks, const QString &fund, const QString &month,
                       QWidget *parent = nullptr);
    ~TOptionBoardWindow() override;

    void SetClock(TClock clock) { m_clock = std::move(clock); }
    // Asks the gateway for the chain of the fund and month shown; the window repaints meanwhile.
    void Refresh();
    // Adds the contract of the board cell `index` to the list; what became of it in the status line.
    void AddContract(const QModelIndex &index);
    TOptionBoardModel &Model() { return m_model; }
    bool Refreshing() const { return m_refreshing; }

signals:
    // A refresh has ended, the table and the status line show its outcome.
    void Refreshed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void CreateControls();
    void ShowColumnMenu(const QPoint &at);
    void FundChosen();
    // Asks the fund's months, to show `wanted` among them (the first when it is not listed).
    void AskMonths(const QString &wanted);
    // 刷新 (F5): the chain, or the months again when they never answered.
    void RefreshClicked();
    void MonthsAnswered(const TGatewayOptions::TMonthsAnswer &answer, const QString &wanted);
    void ChainAnswered(const TGatewayOptions::TChainAnswer &answer);
    void ShowListed();
    void AutoRefreshTick();
    QString Fund() const;
    QString Month() const;

    THooks m_hooks;
    TClock m_clock = SystemClock;
    TGatewayOptions m_gateway;
    TVolatilityClient m_volatility;
    TOptionBoardModel m_model;
    QTimer m_autoRefresh;
    QDateTime m_lastRefresh;
    bool m_refreshing = false;
    QString m_wantedMonth; // the month asked for until the months answer
    bool m_columnsSized = false; // fitted to the first board's texts
    std::optional<TOptionChain> m_chain;

    QComboBox *cboFund = nullptr;
    QComboBox *cboMonth = nullptr;
    QLabel *lblFund = nullptr;
    QLabel *lblExpiry = nullptr;
    QLabel *lblAtm = nullptr;
    QLabel *lblHistory = nullptr;
    QPushButton *btnRefresh = nullptr;
    QTableView *tblBoard = nullptr;
    TElidingStatusBar *StatusBar1 = nullptr;
};
