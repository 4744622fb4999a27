// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/StockInfo.h"

#include <QDialog>
#include <QtGlobal>

#include <optional>
#include <vector>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class THoldingPage;
class TNumberEdit;
class TTermsLookup;
class TVolatilityLookup;
struct TTermsAnswer;
struct TVolatilityResult;

// What one use of the warrant editing dialog does to the list.
enum TEditMode : quint8 {
    emAdd = 0,         // "新增": an empty form, appended with AddStock
    emUpdate = 1,      // "修改": every field of one warrant, written with SaveStock
    emDelete = 2,      // "删除": removes one warrant, no input checks
    emManualPrice = 3, // "手工改价格": volatility, cost and the two prices of one warrant, all
                       // written (SaveStockWithPrices)
};

// The modal dialog that adds, changes, deletes or re-prices one warrant of the store
// LocalSetInfo. One use: construct, SetEditMode, ShowStock, exec(). Every successful save goes
// through one store operation, which writes the list file at once; the dialog then closes with
// QDialog::Accepted. "退出操作" closes it with QDialog::Rejected and stores nothing. Every other
// way of closing (the window manager's close command, Escape) is refused.
//
// With a look-up of options' terms (handed in by the window), the add and change forms show the
// button "按代码填写" (btnLookUp) beside the code, next in the tab order: it looks the typed code
// up when its form is that of a kind looked up by code (KindLookedUpByCode: an ETF option's 8
// digits, a Hong Kong warrant's 5) and fills the name, the underlying's code and name, the type,
// the ratio, the strike, the exercise date, the kind's rule and the two prices, and keeps an
// option's limit bases for the save; volatility and cost stay. A failed look-up says why in
// lblMsg and changes no field (a message wider than lblMsg ends in "…", its tooltip holds it
// whole). The rule chosen in cbSFLX decides the code checks of the save
// (its kind's code forms and messages, InstrumentKind.h).
//
// Inner widgets carry their names (PageControl1, lblEditState, edtQZName, edtQZCode, cbQZLX,
// edtGPName, edtGPCode, neXQBL, neXQJG, dtpkXQRQ, cbSFLX, neJGBDL, neCBJ, neZXQZJG, neZXGPJG,
// lblNote, Button1, Button2, lblMsg, btnLookUp, btnHistoricalVolatility) as object names.
//
// The second page "持仓信息" (THoldingPage, TabSheet2) holds the quantity, the contract unit and a
// bull/bear contract's call level and category; its fields follow the first page's in the tab
// order and its checks follow theirs. A look-up by code fills its terms, never the quantity.
class TfrmSetStockInfo final : public QDialog {
    Q_OBJECT

public:
    // REQUIRES: LocalSetInfo exists while the dialog does; Lookup, when given, outlives it.
    explicit TfrmSetStockInfo(QWidget *parent = nullptr, TTermsLookup *Lookup = nullptr);
    ~TfrmSetStockInfo() override;

    // One row of the form (defined with the dialog).
    struct TFieldRow;

    // Sets the mode, the text of lblEditState, and disables the nine fields that the mode leaves
    // alone (delete and manual price). Call once, before the dialog is shown.
    void SetEditMode(TEditMode Mode);
    // Fills the fields from the warrant in grid row Row (1-based), or with a new warrant's
    // defaults when Row <= 0. A rule or warrant type the list has no item for shows as the
    // second item (the Shenzhen rule, a put), as the calculation reads it. A row beyond the store's Count leaves the fields as they are. StockIndex becomes Row - 1 in
    // every case.
    void ShowStock(int Row);
    // The input checks of "保存变动", in order; the first that fails sets `Message` and makes the
    // result false. Reading an empty numeric field leaves "0" in it.
    bool CheckInput(QString &Message);

    // Shows "取历史波动率" beside the volatility, backed by Lookup (null hides it): it fetches the
    // underlying's history and fills the volatility with the 60-day figure. The code is asked on
    // the market of the rule chosen (a warrant's own rule, one picked in the list, or the one a
    // look-up by code filled); on the add form before a rule is chosen, on that of the code alone
    // (KindOfBareCode).
    // REQUIRES: Lookup outlives the dialog.
    void SetVolatilityLookup(TVolatilityLookup *Lookup);

    TEditMode EditMode() const { return m_editMode; }
    // The table index of the warrant shown; negative on the add form.
    int StockIndex() const { return m_stockIndex; }
    // Whether a request to close is granted: true after a successful save or "退出操作".
    bool AllowClose() const { return m_allowClose; }

    // Refuses to close while AllowClose is false. accept(), reject(), Escape and the window's
    // close command all end here.
    void done(int result) override;

private:
    void FormCreate();
    void Button1Click();
    void Button2Click();
    // "按代码填写": starts the look-up of the typed code.
    void btnLookUpClick();
    void LookUpEnded(const QString &Code, const TTermsAnswer &Answer);
    // "取历史波动率": starts the look-up of the underlying's code.
    void btnHistoricalVolatilityClick();
    void HistoricalVolatilityFetched(const QString &Code, const TVolatilityResult &Result);
    bool FormCloseQuery() const { return m_allowClose; }
    // Stores the input by mode and returns the store operation's result: "修改" with SaveStock,
    // "手工改价格" with SaveStockWithPrices, which keeps the prices typed. A write that throws
    // shows its message and gives false. A failed save leaves the table as it was before.
    bool SaveByMode();
    // The fields the mode leaves enabled into Stock, PriceValid set: every field when adding or
    // changing a warrant; in emManualPrice volatility, cost and the two prices only, so that the
    // disabled terms keep the record's own values, which the form may not show exactly (a type
    // other than 0 or 1, an exercise date with a time of day).
    void ReadEnabledFieldsInto(TStockInfo &Stock) const;

    QTabWidget *PageControl1;
    QLabel *lblEditState;
    QLineEdit *edtQZName;
    QLineEdit *edtQZCode;
    QComboBox *cbQZLX;
    QLineEdit *edtGPName;
    QLineEdit *edtGPCode;
    TNumberEdit *neXQBL;
    TNumberEdit *neXQJG;
    QDateEdit *dtpkXQRQ;
    QComboBox *cbSFLX;
    TNumberEdit *neJGBDL;
    TNumberEdit *neCBJ;
    TNumberEdit *neZXQZJG;
    TNumberEdit *neZXGPJG;
    QPushButton *btnLookUp;
    QPushButton *btnHistoricalVolatility;
    QPushButton *Button1;
    QPushButton *Button2;
    QLabel *lblMsg;
    THoldingPage *m_holdingPage;

    // The form's field rows, top to bottom; each ties a control to its record member.
    std::vector<TFieldRow> m_fieldRows;
    TTermsLookup *m_lookup;
    // The contract last filled in by "按代码填写": its code and limit bases, which a save of
    // that code with the option rule stores.
    std::optional<TStockInfo> m_lookedUp;
    bool m_lookingUp = false;
    TVolatilityLookup *m_volatilityLookup = nullptr;
    bool m_fetchingVolatility = false;
    // Whether cbSFLX shows a rule chosen for the warrant rather than the add form's first item.
    bool m_ruleChosen = false;
    TEditMode m_editMode = emAdd;
    int m_stockIndex = -1;
    bool m_allowClose = false;
};
