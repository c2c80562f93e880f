// Set Communication window: the project's EtherNet/IP and serial parameters.
#pragma once

#include "core/comm/pargen_document.h"
#include "gui/common/tf_form.h"

#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace trelmar {

class TFParGen : public TFForm
{
    Q_OBJECT
public:
    TFParGen(Services& services, QWidget* parent);
    void Set_Lang() override;

    // Loads the document before the window shows, so that a damaged file can be reported
    // without opening the window.
    int exec() override;

    // Fills the controls from ParGen_File. False when the file is damaged and the user chose
    // to leave it rather than start from the default values.
    bool FormShow();
    void FormActivate();
    void Move_GroupBoxs();
    // Shows the first failing entry's text; true when every entry passes.
    bool Controllo_Dati();
    void Btn_OKClick();
    void Btn_CancelClick();
    void Btn_GB_Collapse(QObject* sender);
    void Btn_GB_Expande(QObject* sender);

protected:
    void build() override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

public:
    // column: the octet boxes in document order (IP, mask, gateway), 0-11.
    void open_at(int table, int row, int column) override;

protected:
private:
    struct Box
    {
        QGroupBox* box = nullptr;
        bool* expanded = nullptr;
        QToolButton* collapse = nullptr;
        QToolButton* expand = nullptr;
        int height = 0;
        // Controls that would show through the narrow strip of a collapsed box.
        std::vector<QWidget*> first_row;
    };

    QGroupBox* make_box(const char* name, const char* prefix, bool* expanded, int height);
    void create_hidden_boxes();
    ParGen entries() const;
    void show_entries(const ParGen& p);
    void On_Change() { Is_Change = true; }
    Box* box_of(QObject* button, bool collapse_button);

    bool Is_Change = false;
    // ParGen.xml as it stood when the window loaded it; OK compares it with the disk.
    LoadedFiles m_loaded;
    bool GB_EtherNetIP_Visible = true;
    bool GB_CANopen_Visible = true;
    bool GB_Modbus_Slave_Visible = true;
    bool GB_PROFIBUS_Slave_Visible = true;
    bool GB_Serial_Visible = true;
    bool GB_Modbus_Master_Visible = true;
    bool GB_NMEA2000_Visible = true;
    bool GB_DeviceNet_Slave_Visible = true;
    bool GB_Modbus_TCP_Master_Visible = true;
    bool GB_Modbus_TCP_Slave_Visible = true;
    bool GB_DMX_Visible = true;
    bool GB_J1939_Visible = true;
    bool GB_CAN_Visible = true;

    // A loaded serial position outside its list: the list shows no item and OK writes this
    // position back unless the user picks an item.
    std::array<int, 4> m_kept_index{};

    std::vector<Box> m_boxes;
    // Every control whose caption comes from the language table, with its index.
    std::vector<std::pair<QWidget*, int>> m_captions;

    QLabel* L_SW_Desc = nullptr;
    QGroupBox* GB_EtherNetIP = nullptr;
    QGroupBox* GB_Serial = nullptr;
    std::array<QLineEdit*, 4> E_IP{}, E_SM{}, E_GAT{};
    // The dot key's order through the twelve octet boxes.
    std::array<QLineEdit*, 12> m_octets{};
    int m_open_field = -1;
    QCheckBox* CB_EN_GAT = nullptr;
    QLineEdit* E_PORT = nullptr;
    QLabel* L_EtherNetIP_IP = nullptr;
    QLabel* L_EtherNetIP_NumIn = nullptr;
    QLabel* L_EtherNetIP_NumOut = nullptr;
    QLineEdit* E_NB_Input = nullptr;
    QLineEdit* E_NB_Output = nullptr;
    QLabel* L_Serial_Serial = nullptr;
    QComboBox* CB_Serial_Serial = nullptr;
    QComboBox* CB_Serial_Baud = nullptr;
    QComboBox* CB_Serial_Parity = nullptr;
    QComboBox* CB_Serial_DataBits = nullptr;
    QComboBox* CB_DMX_DMX = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;
};

} // namespace trelmar
