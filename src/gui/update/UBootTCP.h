// Update Device window: checks the device's address by echo, then writes the job file and runs
// the external updater.
#pragma once

#include "core/app/product.h"
#include "gui/common/tf_form.h"

#include <array>
#include <chrono>
#include <string>

class QCheckBox;
class QColor;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace trelmar {

class TFFindDevice;
class TFHistory;

class TFBootTCP : public TFForm
{
    Q_OBJECT
public:
    TFBootTCP(Services& services, QWidget* parent);
    void Set_Lang() override;

    void FormShow();
    // Btn_Ping: the connection check.
    void LbButton1Click();
    // Btn_Next: on to the options page once the device has answered.
    void LbButton2Click();
    // Btn_Update: job file, then the updater, then how it ended; the run is recorded in the
    // project's history.
    void LbButton4Click();
    // Btn_Find: the devices that answer a search; the chosen one's address into the boxes.
    void Btn_FindClick();
    TFFindDevice* find_window()
    {
        ensure_built();
        return m_find;
    }
    // Btn_History.
    void Show_History();

    // How long Execute waits for the updater.
    std::chrono::milliseconds updater_limit{product::kStartProgramLimitMs};

    // True after a check that ended with an answered echo.
    bool Esegui_Ping = false;
    bool check_running() const { return m_checking; }

public slots:
    void reject() override;

protected:
    void build() override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show_address_page(bool address);
    std::array<std::string, 4> boxes() const;
    void show_in_lping(const QString& text, const QColor& colour);
    void show_verdict(int text_index, bool found);
    void update_default_button();
    // Says which file of the update is missing and where it belongs, before Execute is tried.
    void show_missing_files();

    QLabel* L_SW_Desc = nullptr;
    QLabel* L_IP_Address = nullptr;
    std::array<QLineEdit*, 4> E_IP{};
    std::array<QLabel*, 3> Dots{};
    QLabel* L_Ping = nullptr;
    QPushButton* Btn_Ping = nullptr;
    QPushButton* Btn_Find = nullptr;
    QLabel* LPing = nullptr;
    QLabel* L_Options = nullptr;
    QCheckBox* CB_Firmware = nullptr;
    QCheckBox* CB_Read_Firm = nullptr;
    QCheckBox* CB_Conf = nullptr;
    QCheckBox* CB_Read_Conf = nullptr;
    QLabel* L_Missing_Files = nullptr;
    QWidget* P_Button = nullptr;
    QPushButton* Btn_Cancel = nullptr;
    QPushButton* Btn_Next = nullptr;
    QPushButton* Btn_Update = nullptr;
    QPushButton* Btn_History = nullptr;
    TFHistory* m_history = nullptr;

    TFFindDevice* m_find = nullptr;
    bool m_checking = false;
    bool m_cancel_check = false;
};

} // namespace trelmar
