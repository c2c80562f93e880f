// Software Options window: language pages, internet and update switches, table switches.
#pragma once

#include "gui/common/tf_form.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace trelmar {

class TFSoftOptions : public TFForm
{
    Q_OBJECT
public:
    TFSoftOptions(Services& services, QWidget* parent);
    void Set_Lang() override;

    void FormShow();
    void Create_Lang_List();
    void Update_Lang_Page(int Num_Page);
    void Btn_NextClick(QObject* sender);
    // Slot k's picture or label (I_Lk, L_Lk).
    void LangClick(QObject* sender);
    void Update_CheckBox();
    void Btn_OKClick();
    // The family's layout shows the Advanced Functions tab (this product hides it); its button
    // runs open, and is disabled with a hint saying why while there is nothing to open.
    void Show_Advance_Functions(std::function<void()> open);
    void Btn_Advance_FunctionsClick();

    // --- On-demand version check -------------------------------------------------------------
    // Btn_Check_Update runs whatever is installed here; this window knows nothing of the check.
    // The check shows its answer in check_update_label() (LL_Check_Update, hidden at each opening);
    // a link set there opens in the default browser.
    std::function<void()> on_check_update;
    QLabel* check_update_label()
    {
        ensure_built();
        return LL_Check_Update;
    }
    void Btn_Check_UpdateClick();
    void LL_Check_UpdateLinkClick(const QString& link);
    // -------------------------------------------------------------------------------------------

    int Show_Page = 1;
    std::vector<std::string> SL_Languages;
    std::string Language_In_Use;

protected:
    void build() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* L_SW_Desc = nullptr;
    QTabWidget* PC_Options = nullptr;
    QWidget* TS_Language = nullptr;
    QWidget* TS_Con_Options = nullptr;
    QWidget* TS_Soft_Settings = nullptr;
    QWidget* TS_AdvanceFunctions = nullptr;
    QLabel* L_Sel_Lang = nullptr;
    QLabel* L_Page_Lang = nullptr;
    QLabel* L_No_Lang = nullptr; // where language files go, while none is found
    std::array<QLabel*, 6> I_L{};
    std::array<QLabel*, 6> L_L{};
    QPushButton* Btn_Prev = nullptr;
    QPushButton* Btn_Next = nullptr;
    QCheckBox* CB_En_Con = nullptr;
    QCheckBox* CB_Update = nullptr;
    QPushButton* Btn_Check_Update = nullptr;
    QLabel* LL_Check_Update = nullptr;
    QCheckBox* CB_Soft_Set_Jump_Table = nullptr;
    QCheckBox* CB_DoubleClick_Auto_Size = nullptr;
    QPushButton* Btn_Advance_Functions = nullptr;
    bool m_advance_functions_shown = false;
    std::function<void()> m_open_advance_functions;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;
};

} // namespace trelmar
