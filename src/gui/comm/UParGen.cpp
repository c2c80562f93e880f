/*
 * Edits the communication parameters kept in the ParGen file, in a dialog of group boxes that
 * fold. Opening it builds the controls if needed, loads the file into them and runs the dialog
 * only if that load succeeded. OK collects the entries, checks them and saves them against the
 * state noted at loading; Cancel asks first if something was changed. Shown and hidden boxes alike
 * come from make_box() and are kept in m_boxes, which drives the folding. Captions are gathered in
 * m_captions as the controls are made, and Set_Lang() writes their texts from there.
 */
#include "gui/comm/UParGen.h"

#include "core/comm/pargen_lists.h"
#include "gui/tables/table_files.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QToolButton>

#include <algorithm>
#include <utility>
#include <string_view>

namespace trelmar {

namespace {

// A box of 296 with a margin of 8 on either side.
constexpr int kClientWidth = 312;
constexpr int kBoxWidth = 296;
// Leaves the title and the fold button, which ends at 10 + 11 = 21.
constexpr int kCollapsedHeight = 26;
// Ends below the port row (188 + 21 = 209); the rows built from 222 down are not meant to be seen.
constexpr int kEtherNetIPHeight = 224;
constexpr int kSerialHeight = 160;
// Steps of 66: a box of 60 and a gap of 6 that holds the dot. The last one ends at 214 + 60 = 274,
// in line with the right edge of the lists (82 + 192).
constexpr std::array<int, 4> kOctetLefts = {16, 82, 148, 214};

// Where a collapsed box's control keeps its focus policy until the box opens again.
constexpr const char* kFocusKept = "trelmar_focus_kept";

int bottom(const QWidget* w)
{
    return w->y() + w->height();
}

void fill(QComboBox* list, const std::vector<std::string>& items)
{
    for (const auto& item : items)
        list->addItem(qs(item));
}

// With nothing selected the loaded index is handed back, so a value of the file that the list
// cannot show survives a save unless the user picks an entry.
int list_index(const QComboBox* list, int kept)
{
    return list->currentIndex() >= 0 ? list->currentIndex() : kept;
}

// The lists of the family's hidden boxes; never loaded or saved in this product.
enum class Field { None, Edit, Octets, Serial, Baud, Parity, Can, Can62, DeviceNet, Profibus, Dmx };

struct Row
{
    bool check_box; // else a label
    const char* name;
    // A text number for qtext(), not the text itself, so the caption can follow a change of
    // language.
    int text;
    Field field;
    // For Field::Octets only the stem of the name: 1 to 4 is appended for the four boxes. It is
    // nullptr where the row has no field.
    const char* field_name;
};

struct HiddenBox
{
    const char* name;
    // Goes into the names of the fold buttons, and make_box() also tells the DMX box by it.
    const char* prefix;
    int caption;
    std::vector<Row> rows;
};

} // namespace

TFParGen::TFParGen(Services& services, QWidget* parent)
    : TFForm(services, parent)
{
    setObjectName(QStringLiteral("FParGen"));
    // Sets only the window title at this point, as the controls do not exist yet.
    Set_Lang();
}

void TFParGen::build()
{
    L_SW_Desc = make_title_panel(69);

    GB_EtherNetIP = make_box("GB_EtherNetIP", "EtherNetIP", &GB_EtherNetIP_Visible, kEtherNetIPHeight);
    m_captions.emplace_back(GB_EtherNetIP, 404);
    // These helpers give the widgets no text; they enter the text number in m_captions, and
    // Set_Lang() at the end of build() fills it in.
    auto label = [this](QWidget* parent, const char* name, int left, int top, int caption) {
        auto* l = make_label(parent, QString::fromLatin1(name), left, top);
        m_captions.emplace_back(l, caption);
        return l;
    };
    auto check_box = [this](QWidget* parent, const char* name, int left, int top, int width, int caption) {
        auto* c = make_check_box(parent, QString::fromLatin1(name), left, top, width);
        m_captions.emplace_back(c, caption);
        return c;
    };
    // Edit boxes are 21 high.
    auto edit = [this](QWidget* parent, const QString& name, int left, int top, int width) {
        return make_edit(parent, name, QRect(left, top, width, 21));
    };

    L_EtherNetIP_IP = label(GB_EtherNetIP, "L_EtherNetIP_IP", 16, 24, 405);
    label(GB_EtherNetIP, "L_EtherNetIP_SM", 16, 79, 406);
    CB_EN_GAT = check_box(GB_EtherNetIP, "CB_EN_GAT", 16, 134, 258, 407);
    const std::array<std::pair<std::array<QLineEdit*, 4>*, int>, 3> rows = {{{&E_IP, 43}, {&E_SM, 98}, {&E_GAT, 154}}};
    const char* const row_names[] = {"IP", "SM", "GAT"};
    for (size_t r = 0; r < rows.size(); ++r) {
        auto& [edits, top] = rows[r];
        for (size_t i = 0; i < 4; ++i) {
            (*edits)[i] = edit(GB_EtherNetIP, QStringLiteral("E_%1%2").arg(QLatin1String(row_names[r])).arg(i + 1),
                kOctetLefts[i], top, 60);
            // One flat run over the three rows: E_SM[2] is 1 * 4 + 2 = 6. The dot key, the tab
            // order and open_at() all count on this order.
            m_octets[r * 4 + i] = (*edits)[i];
            (*edits)[i]->installEventFilter(this);
            if (i < 3) {
                auto* dot = new QLabel(QStringLiteral("."), GB_EtherNetIP);
                dot->setObjectName(QStringLiteral("L_%1_Dot%2").arg(QLatin1String(row_names[r])).arg(i + 1));
                dot->move(kOctetLefts[i] + 61, top + 3);
            }
        }
    }
    label(GB_EtherNetIP, "L_EtherNetIP_Port", 16, 191, 408);
    E_PORT = edit(GB_EtherNetIP, QStringLiteral("E_PORT"), 82, 188, 192);
    // For reading only, but its text still goes through show_entries() and entries(), so the
    // loaded port is written back on a save.
    E_PORT->setEnabled(false);
    L_EtherNetIP_NumIn = label(GB_EtherNetIP, "L_EtherNetIP_NumIn", 16, 225, 409);
    E_NB_Input = edit(GB_EtherNetIP, QStringLiteral("E_NB_Input"), 148, 222, 126);
    L_EtherNetIP_NumOut = label(GB_EtherNetIP, "L_EtherNetIP_NumOut", 16, 259, 410);
    E_NB_Output = edit(GB_EtherNetIP, QStringLiteral("E_NB_Output"), 148, 256, 126);
    // Hidden explicitly, since a child hidden this way stays hidden when its box is shown. These
    // four controls are neither loaded nor saved.
    check_box(GB_EtherNetIP, "CB_PROFINET_En_Diagnostic", 16, 293, 126, 547)->hide();
    edit(GB_EtherNetIP, QStringLiteral("E_PROFINET_Diagnostic_Address"), 148, 291, 126)->hide();
    check_box(GB_EtherNetIP, "CB_EtherNetIP_CANopen_CMD", 16, 327, 126, 548)->hide();
    edit(GB_EtherNetIP, QStringLiteral("E_EtherNetIP_CANopen_CMD"), 148, 325, 126)->hide();
    // What would show through the collapsed strip of 26: the label starts at 24, while the octets
    // start at 43 and are cut off by themselves.
    m_boxes.back().first_row = {L_EtherNetIP_IP};

    GB_Serial = make_box("GB_Serial", "Serial", &GB_Serial_Visible, kSerialHeight);
    m_captions.emplace_back(GB_Serial, 426);
    auto list = [this](const char* name, int top, const std::vector<std::string>& items) {
        auto* c = new QComboBox(GB_Serial);
        c->setObjectName(QString::fromLatin1(name));
        c->setGeometry(82, top, 192, 21);
        fill(c, items);
        connect(c, &QComboBox::currentIndexChanged, this, &TFParGen::On_Change);
        return c;
    };
    L_Serial_Serial = label(GB_Serial, "L_Serial_Serial", 16, 24, 427);
    CB_Serial_Serial = list("CB_Serial_Serial", 21, serial_line_items());
    label(GB_Serial, "L_Serial_Baud", 17, 58, 428);
    CB_Serial_Baud = list("CB_Serial_Baud", 55, serial_baud_items());
    label(GB_Serial, "L_Serial_Parity", 16, 92, 429);
    CB_Serial_Parity = list("CB_Serial_Parity", 89, serial_parity_items());
    label(GB_Serial, "L_Serial_DataBits", 16, 126, 537);
    CB_Serial_DataBits = list("CB_Serial_DataBits", 123, serial_data_bits_items());
    // Here the list starts at 21 and the label at 24, so both reach into the strip and both must
    // be hidden on folding.
    m_boxes.back().first_row = {L_Serial_Serial, CB_Serial_Serial};

    for (auto* e : m_octets)
        connect(e, &QLineEdit::textChanged, this, &TFParGen::On_Change);
    for (auto* e : {E_PORT, E_NB_Input, E_NB_Output})
        connect(e, &QLineEdit::textChanged, this, &TFParGen::On_Change);
    connect(CB_EN_GAT, &QCheckBox::toggled, this, &TFParGen::On_Change);

    // Must come after the two shown boxes: the tab order and showEvent() find those at m_boxes[0]
    // and m_boxes[1].
    create_hidden_boxes();

    // The top of 0 is only provisional; Move_GroupBoxs() puts both buttons below the last box.
    Btn_OK = make_button(this, "Btn_OK", QRect(71, 0, 112, 28), ":/icons/ok.png");
    Btn_Cancel = make_button(this, "Btn_Cancel", QRect(192, 0, 112, 28), ":/icons/cancel.png");
    // Enter anywhere but on Cancel or a box button is OK.
    Btn_OK->setDefault(true);
    connect(Btn_OK, &QPushButton::clicked, this, &TFParGen::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &TFParGen::Btn_CancelClick);

    // Reading order, box by box; the gateway switch stands above its octets.
    std::vector<QWidget*> order{m_boxes[0].collapse, m_boxes[0].expand};
    // The first eight octets are E_IP and E_SM, the last four E_GAT; the switch goes between them.
    order.insert(order.end(), m_octets.begin(), m_octets.begin() + 8);
    order.push_back(CB_EN_GAT);
    order.insert(order.end(), m_octets.begin() + 8, m_octets.end());
    order.insert(order.end(),
        {E_PORT, m_boxes[1].collapse, m_boxes[1].expand, CB_Serial_Serial, CB_Serial_Baud, CB_Serial_Parity,
            CB_Serial_DataBits, Btn_OK, Btn_Cancel});
    // setTabOrder() links one pair at a time, so the pairs must be chained from first to last. A
    // widget added to the dialog has to be put into this list to get its place.
    for (size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    Move_GroupBoxs();
    // Needs m_captions complete and CB_DMX_DMX made, hence the last step.
    Set_Lang();
}

// Makes a box with its two fold buttons and appends it to m_boxes, so the caller can reach it as
// m_boxes.back() until the next call. The flag behind expanded is written on each fold and must
// live as long as the form; height is what the box returns to when it opens.
QGroupBox* TFParGen::make_box(const char* name, const char* prefix, bool* expanded, int height)
{
    auto* box = new QGroupBox(this);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(8, 70, kBoxWidth, height);
    Box b;
    b.box = box;
    b.expanded = expanded;
    b.height = height;
    auto button = [&](const char* what, Qt::ArrowType arrow) {
        auto* t = new QToolButton(box);
        t->setObjectName(QStringLiteral("Btn_%1_%2").arg(QLatin1String(prefix), QLatin1String(what)));
        t->setGeometry(280, 10, 11, 11);
        t->setArrowType(arrow);
        t->setAutoRaise(true);
        t->setCursor(Qt::PointingHandCursor);
        // Lets eventFilter() turn Enter on this button into a click.
        t->installEventFilter(this);
        return t;
    };
    b.collapse = button("Collapse", Qt::UpArrow);
    b.expand = button("Expande", Qt::DownArrow);
    // Both buttons lie on the same spot and take turns; a new box starts open, so only the
    // collapse button shows.
    b.expand->hide();
    // The button is captured by value, since b is a local that is moved into m_boxes before any
    // click can come.
    connect(b.collapse, &QToolButton::clicked, this, [this, t = b.collapse] { Btn_GB_Collapse(t); });
    connect(b.expand, &QToolButton::clicked, this, [this, t = b.expand] { Btn_GB_Expande(t); });
    // The DMX box's buttons carry no hint.
    if (std::string_view(prefix) != "DMX") {
        // Neither label, check box nor group box, so Set_Lang() gives these texts to the buttons
        // as tooltips.
        m_captions.emplace_back(b.collapse, 443);
        m_captions.emplace_back(b.expand, 444);
    }
    m_boxes.push_back(std::move(b));
    return box;
}

void TFParGen::create_hidden_boxes()
{
    const std::vector<HiddenBox> boxes = {
        {"GB_Modbus_Master", "Modbus_Master", 430,
            {{false, "L_ModbusMaster_Serial", 431, Field::Serial, "CB_ModbusMaster_Serial"},
                {false, "L_ModbusMaster_Baud", 432, Field::Baud, "CB_ModbusMaster_Baud"},
                {false, "L_ModbusMaster_Parity", 433, Field::Parity, "CB_ModbusMaster_Parity"},
                {false, "L_ModbusMaster_TimeOut", 434, Field::Edit, "E_ModbusMaster_TimeOut"},
                {false, "L_ModbusMaster_Cyclic_Delay", 435, Field::Edit, "E_ModbusMaster_Cyclic_Delay"}}},
        {"GB_NMEA2000", "NMEA2000", 436,
            {{false, "L_NMEA2000_Baud", 437, Field::Can, "CB_NMEA2000_Baud"},
                {false, "L_NMEA2000_TimeOut", 438, Field::Edit, "E_NMEA2000_TimeOut"},
                {true, "CB_En_Peer_NMEA2000", 439, Field::None, nullptr}}},
        {"GB_CANopen", "CANopen", 411,
            {{false, "L_CANopen_ID", 412, Field::Edit, "E_CANopen_ID"},
                {false, "L_CANopen_Baud", 413, Field::Can, "CB_CANopen_Baud"},
                {true, "CB_Set_Ope_CANopen", 414, Field::Edit, "E_CANopen_Set_Ope_Delay"},
                {true, "CB_Net_Ope_CANopen", 415, Field::None, nullptr},
                {false, "L_CANopen_SDO_TimeOut", 416, Field::Edit, "E_CANopen_SDO_TimeOut"},
                {true, "CB_CANopen_En_Sync", 517, Field::Edit, "E_CANopen_Sync_Time"},
                {true, "CB_CANopen_En_Restart", 538, Field::None, nullptr},
                {true, "CB_CANopen_En_Reset_Data", 539, Field::None, nullptr},
                {true, "CB_CANopen_En_TSDO", 540, Field::None, nullptr},
                {false, "L_CANopen_TSDO_Add_In", 541, Field::Edit, "E_CANopen_TSDO_Add_In"},
                {false, "L_CANopen_TSDO_Add_Out", 542, Field::Edit, "E_CANopen_TSDO_Add_Out"}}},
        {"GB_Modbus_Slave", "Modbus_Slave", 417,
            {{false, "L_ModbusSlave_Serial", 418, Field::Serial, "CB_ModbusSlave_Serial"},
                {false, "L_ModbusSlave_Baud", 419, Field::Baud, "CB_ModbusSlave_Baud"},
                {false, "L_ModbusSlave_Parity", 420, Field::Parity, "CB_ModbusSlave_Parity"},
                {false, "L_ModbusSlave_ID", 421, Field::Edit, "E_ModbusSlave_ID"},
                {false, "L_ModbusSlave_Answer_Delay", 422, Field::Edit, "E_ModbusSlave_Answer_Delay"}}},
        {"GB_PROFIBUS_Slave", "PROFIBUS_Slave", 423,
            {{false, "L_PROFIBUS_Slave_ID", 424, Field::Edit, "E_PROFIBUS_Slave_ID"},
                {false, "L_PROFIBUS_Slave_Baud", 425, Field::Profibus, "CB_PROFIBUS_Slave_Baud"}}},
        {"GB_DNET_Slave", "DNET_Slave", 440,
            {{false, "L_DNS_IDDev", 441, Field::Edit, "E_DNS_IDDev"},
                {false, "L_DNS_Baud", 442, Field::DeviceNet, "CB_DNS_Baud"}}},
        {"GB_Modbus_TCP_Master", "Modbus_TCP_Master", 478,
            {{false, "L_Modbus_TCP_Master_IP_Add", 479, Field::Octets, "E_Modbus_TCP_Master_IP"},
                {false, "L_Modbus_TCP_Master_SM_Add", 480, Field::Octets, "E_Modbus_TCP_Master_SM"},
                {true, "CB_En_GAT_Modbus_TCP_Master", 481, Field::Octets, "E_Modbus_TCP_Master_GAT"},
                {false, "L_ModbusTCPMaster_TimeOut", 482, Field::Edit, "E_ModbusTCPMaster_TimeOut"},
                {false, "L_ModbusTCPMaster_CyclicDelay", 483, Field::Edit, "E_ModbusTCPMaster_CyclicDelay"}}},
        {"GB_Modbus_TCP_Slave", "Modbus_TCP_Slave", 499,
            {{false, "L_Modbus_TCP_Slave_IP_Add", 500, Field::Octets, "E_Modbus_TCP_Slave_IP"},
                {false, "L_Modbus_TCP_Slave_SM_Add", 501, Field::Octets, "E_Modbus_TCP_Slave_SM"},
                {true, "CB_En_GAT_Modbus_TCP_Slave", 502, Field::Octets, "E_Modbus_TCP_Slave_GAT"},
                {false, "L_ModbusTCPSlave_Port", 503, Field::Edit, "E_ModbusTCPSlave_Port"}}},
        {"GB_DMX", "DMX", 519,
            {{false, "L_DMX_DMX", 520, Field::Dmx, "CB_DMX_DMX"},
                {false, "L_DMX_Num_Channal", 523, Field::Edit, "E_DMX_Num_Channal"},
                {false, "L_DMX_Start_Channal", 534, Field::Edit, "E_DMX_Start_Channal"}}},
        {"GB_J1939", "J1939", 525,
            {{false, "L_J1939_Baud", 526, Field::Can, "CB_J1939_Baud"},
                {false, "L_J1939_TimeOut", 527, Field::Edit, "E_J1939_TimeOut"},
                {true, "CB_En_Peer_J1939", 528, Field::None, nullptr},
                {false, "L_J1939_DeviceID", 529, Field::Edit, "E_J1939_DeviceID"}}},
        {"GB_CAN", "CAN", 532, {{false, "L_CAN_Baud", 533, Field::Can62, "CB_CAN_Baud"}}},
    };
    // Matched to boxes by position alone: flags[n] belongs to boxes[n], and the name in it is not
    // compared. A box added, removed or moved above needs the same change here.
    const std::pair<const char*, bool*> flags[] = {{"Modbus_Master", &GB_Modbus_Master_Visible},
        {"NMEA2000", &GB_NMEA2000_Visible}, {"CANopen", &GB_CANopen_Visible},
        {"Modbus_Slave", &GB_Modbus_Slave_Visible}, {"PROFIBUS_Slave", &GB_PROFIBUS_Slave_Visible},
        {"DNET_Slave", &GB_DeviceNet_Slave_Visible}, {"Modbus_TCP_Master", &GB_Modbus_TCP_Master_Visible},
        {"Modbus_TCP_Slave", &GB_Modbus_TCP_Slave_Visible}, {"DMX", &GB_DMX_Visible}, {"J1939", &GB_J1939_Visible},
        {"CAN", &GB_CAN_Visible}};

    for (size_t n = 0; n < boxes.size(); ++n) {
        const auto& hb = boxes[n];
        // A row takes 34 under 30 for the title: the CAN box with its single row gets 64, the
        // CANopen box with eleven gets 404.
        const int height = 30 + 34 * static_cast<int>(hb.rows.size());
        QGroupBox* box = make_box(hb.name, hb.prefix, flags[n].second, height);
        m_captions.emplace_back(box, hb.caption);
        int top = 24;
        for (const auto& row : hb.rows) {
            const QString caption_name = QString::fromLatin1(row.name);
            QWidget* caption = row.check_box ? static_cast<QWidget*>(make_check_box(box, caption_name, 16, top, 126))
                                             : make_label(box, caption_name, 16, top);
            m_captions.emplace_back(caption, row.text);
            if (m_boxes.back().first_row.empty())
                m_boxes.back().first_row.push_back(caption);

            const QString field_name = row.field_name ? QString::fromLatin1(row.field_name) : QString();
            // Stays nullptr for rows without a fixed list; below, it decides whether a combo box
            // is made.
            const std::vector<std::string>* items = nullptr;
            switch (row.field) {
            case Field::None:
                break;
            case Field::Edit:
                make_edit(box, field_name, QRect(148, top - 3, 126, 21));
                break;
            case Field::Octets:
                for (size_t i = 0; i < 4; ++i)
                    make_edit(box, field_name + QString::number(i + 1), QRect(kOctetLefts[i], top + 16, 60, 21));
                // The four boxes stand under the caption instead of beside it, so this row needs
                // 20 more than the usual 34.
                top += 20;
                break;
            case Field::Serial:
                items = &serial_line_items();
                break;
            case Field::Baud:
                items = &serial_baud_items();
                break;
            case Field::Parity:
                items = &serial_parity_items();
                break;
            case Field::Can:
                items = &can_baud_items();
                break;
            case Field::Can62:
                items = &can_baud_items_with_62k5();
                break;
            case Field::DeviceNet:
                items = &devicenet_baud_items();
                break;
            case Field::Profibus:
                items = &profibus_baud_items();
                break;
            // No fixed items: the two entries are translated texts, which Set_Lang() puts in.
            case Field::Dmx:
                break;
            }
            if (items || row.field == Field::Dmx) {
                auto* c = new QComboBox(box);
                c->setObjectName(field_name);
                c->setGeometry(148, top - 3, 126, 21);
                if (items)
                    fill(c, *items);
                // The first entry stays visible in the list but cannot be picked. The cast works
                // on the standard model a QComboBox starts with, and item(0) needs the list to
                // have been filled before.
                if (row.field == Field::Profibus) {
                    if (auto* model = qobject_cast<QStandardItemModel*>(c->model()))
                        model->item(0)->setEnabled(false);
                }
                if (row.field == Field::Dmx)
                    CB_DMX_DMX = c;
            }
            top += 34;
        }
        box->hide();
    }
}

void TFParGen::Set_Lang()
{
    // Set ahead of the test below, so that the title is right even on a form without controls.
    setWindowTitle(qtext(400));
    // Before the first showing there are no controls: build() copies their texts then.
    if (!built())
        return;
    L_SW_Desc->setText(qtext(401));
    L_SW_Desc->adjustSize();
    Btn_OK->setText(qtext(402));
    Btn_Cancel->setText(qtext(403));
    // The kind of widget decides where the text goes. Labels are resized as well, because the
    // length of a text changes with the language and they have no fixed width.
    for (const auto& [w, index] : m_captions) {
        if (auto* box = qobject_cast<QGroupBox*>(w)) {
            box->setTitle(qtext(index));
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            label->setText(qtext(index));
            label->adjustSize();
        } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
            check->setText(qtext(index));
        } else {
            w->setToolTip(qtext(index));
        }
    }
    // Emptied first, or each change of language would add the two entries again. The second entry
    // is selected afterwards, whatever was selected before.
    CB_DMX_DMX->clear();
    CB_DMX_DMX->addItem(qtext(521));
    CB_DMX_DMX->addItem(qtext(522));
    CB_DMX_DMX->setCurrentIndex(1);
}

// Loads before anything is shown: if the load is given up, the caller gets Rejected and no window
// appears. Each run reads the file again.
int TFParGen::exec()
{
    if (!FormShow())
        return QDialog::Rejected;
    return TFForm::exec();
}

bool TFParGen::FormShow()
{
    ensure_built();
    // Noted before the file is read. If another program writes between the two steps, the save
    // still finds a difference; in the other order that write would pass for what the user was
    // shown.
    m_loaded = LoadedFiles({m_services.app.ws.ParGen_File});
    const auto loaded = load_pargen_for_editing(m_services.app.ws.ParGen_File, m_services.app.lang, m_services.prompt);
    if (!loaded)
        return false;
    show_entries(*loaded);
    // Filling the controls raised change events of its own.
    Is_Change = false;
    return true;
}

void TFParGen::show_entries(const ParGen& p)
{
    for (size_t i = 0; i < 4; ++i) {
        E_IP[i]->setText(qs(p.IP[i]));
        E_SM[i]->setText(qs(p.SM[i]));
        E_GAT[i]->setText(qs(p.GAT[i]));
    }
    CB_EN_GAT->setChecked(p.EN_GAT);
    E_PORT->setText(qs(p.PORT));
    E_NB_Input->setText(qs(p.NB_Input));
    E_NB_Output->setText(qs(p.NB_Output));
    // The order is that of m_kept_index, and entries() reads the same four places by number.
    const std::array<std::pair<QComboBox*, int>, 4> lists = {
        {{CB_Serial_Serial, p.Serial_SERIAL}, {CB_Serial_Baud, p.Serial_BAUDRATE}, {CB_Serial_Parity, p.Serial_PARITY},
            {CB_Serial_DataBits, p.Serial_DATABITS}}};
    for (size_t i = 0; i < lists.size(); ++i) {
        auto [list, index] = lists[i];
        // The index is kept as loaded even when the list cannot show it. With 9 in a list of five
        // the box goes blank (-1), m_kept_index holds 9, and entries() returns 9 until an entry is
        // chosen.
        m_kept_index[i] = index;
        list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
    }
}

// The reverse of show_entries(). Texts are taken as typed, without trimming or checking;
// Controllo_Dati() judges them before a save.
ParGen TFParGen::entries() const
{
    ParGen p;
    for (size_t i = 0; i < 4; ++i) {
        p.IP[i] = E_IP[i]->text().toStdString();
        p.SM[i] = E_SM[i]->text().toStdString();
        p.GAT[i] = E_GAT[i]->text().toStdString();
    }
    p.EN_GAT = CB_EN_GAT->isChecked();
    p.PORT = E_PORT->text().toStdString();
    p.NB_Input = E_NB_Input->text().toStdString();
    p.NB_Output = E_NB_Output->text().toStdString();
    p.Serial_SERIAL = list_index(CB_Serial_Serial, m_kept_index[0]);
    p.Serial_BAUDRATE = list_index(CB_Serial_Baud, m_kept_index[1]);
    p.Serial_PARITY = list_index(CB_Serial_Parity, m_kept_index[2]);
    p.Serial_DATABITS = list_index(CB_Serial_DataBits, m_kept_index[3]);
    return p;
}

void TFParGen::FormActivate()
{
    // A frame that starts above the top of the screen would hide its title bar; it is moved down
    // to 0 and keeps its horizontal place.
    if (frameGeometry().top() < 0)
        move(x(), 0);
}

// Stacks the two shown boxes, then the buttons, and fits the window to them. Both open: 70 + 224 =
// 294, GB_Serial from 300 to 460, buttons at 473, height 514. Both folded: GB_Serial from 102 to
// 128, buttons at 141, height 182.
void TFParGen::Move_GroupBoxs()
{
    // E_NB_Input starts at 222 and would peep into the box of 224. The values of these fields are
    // still loaded and saved.
    for (QWidget* w : {static_cast<QWidget*>(L_EtherNetIP_NumIn), static_cast<QWidget*>(E_NB_Input),
             static_cast<QWidget*>(L_EtherNetIP_NumOut), static_cast<QWidget*>(E_NB_Output)})
        w->hide();
    // Only an open box gets its full height; a folded one keeps its strip. The flag must therefore
    // be up to date before this method is called.
    if (GB_EtherNetIP_Visible)
        GB_EtherNetIP->resize(kBoxWidth, kEtherNetIPHeight);
    GB_EtherNetIP->move(8, 70);
    GB_EtherNetIP->show();
    GB_Serial->move(8, bottom(GB_EtherNetIP) + 6);
    GB_Serial->show();
    Btn_OK->move(Btn_OK->x(), bottom(GB_Serial) + 13);
    Btn_Cancel->move(Btn_Cancel->x(), Btn_OK->y());
    set_client_size(kClientWidth, bottom(GB_Serial) + 54);
}

// Looks among the collapse buttons or among the expand buttons, as asked. The pointer leads into
// m_boxes and holds only until a box is added there.
TFParGen::Box* TFParGen::box_of(QObject* button, bool collapse_button)
{
    for (auto& b : m_boxes)
        if (button == (collapse_button ? static_cast<QObject*>(b.collapse) : static_cast<QObject*>(b.expand)))
            return &b;
    return nullptr;
}

void TFParGen::Btn_GB_Collapse(QObject* sender)
{
    Box* b = box_of(sender, true);
    if (!b)
        return;
    b->box->resize(b->box->width(), kCollapsedHeight);
    for (QWidget* w : b->first_row)
        w->hide();
    // What the narrow strip cuts off must not take the focus either.
    for (QWidget* w : b->box->findChildren<QWidget*>()) {
        // The fold buttons must stay reachable. Widgets already without focus are passed over, so
        // that a second fold cannot overwrite a kept policy with NoFocus.
        if (w == b->collapse || w == b->expand || w->focusPolicy() == Qt::NoFocus)
            continue;
        w->setProperty(kFocusKept, int(w->focusPolicy()));
        w->setFocusPolicy(Qt::NoFocus);
    }
    // Asked before anything is hidden, because Qt moves the focus elsewhere when its widget
    // disappears. The other button is shown first so that it can take the focus over.
    const bool had_focus = b->collapse->hasFocus();
    b->expand->show();
    if (had_focus)
        b->expand->setFocus();
    b->collapse->hide();
    *b->expanded = false;
    // Comes after the flag is cleared, or GB_EtherNetIP would spring back to its full height.
    Move_GroupBoxs();
}

void TFParGen::Btn_GB_Expande(QObject* sender)
{
    Box* b = box_of(sender, false);
    if (!b)
        return;
    b->box->resize(b->box->width(), b->height);
    for (QWidget* w : b->first_row)
        w->show();
    for (QWidget* w : b->box->findChildren<QWidget*>()) {
        const QVariant kept = w->property(kFocusKept);
        // Only what folding switched off carries the property, so labels and the like stay out of
        // the tab order.
        if (kept.isValid()) {
            w->setFocusPolicy(Qt::FocusPolicy(kept.toInt()));
            // An invalid QVariant removes the property, which leaves the widget ready for the next
            // fold.
            w->setProperty(kFocusKept, QVariant());
        }
    }
    // As in folding: read the focus first, show the partner, hand over, then hide.
    const bool had_focus = b->expand->hasFocus();
    b->collapse->show();
    if (had_focus)
        b->collapse->setFocus();
    b->expand->hide();
    *b->expanded = true;
    Move_GroupBoxs();
}

bool TFParGen::Controllo_Dati()
{
    // entries() reads the controls, so they must exist even if the form was not shown yet.
    ensure_built();
    // The qualifier is needed: the method of the same name would hide the free function. It
    // returns 0 when the entries pass, otherwise the number of the message to show.
    if (const int failed = trelmar::Controllo_Dati(entries())) {
        m_services.prompt.error(text(failed));
        return false;
    }
    return true;
}

void TFParGen::Btn_OKClick()
{
    if (!Controllo_Dati())
        return;
    std::string error;
    // Gets m_loaded, the state noted by FormShow(), to tell whether the file is still the one
    // these entries came from.
    const GuardedSave outcome = save_pargen_unless_changed(m_services.app.ws.ParGen_File, entries(), m_loaded,
        m_services.prompt, m_services.app.lang, &error);
    // The callback loads the file anew through FormShow(), which also renews m_loaded, so the next
    // OK compares with what is then on the screen.
    finish_guarded_save(outcome, *this, m_services.prompt, error, [this] {
        // A file damaged meanwhile whose defaults the user declines leaves nothing to show.
        if (!FormShow())
            reject();
    });
}

void TFParGen::Btn_CancelClick()
{
    // Without changes the dialog closes at once; with changes, a refusal keeps it open and the
    // entries stay.
    if (Is_Change && !m_services.prompt.ask(text(474)))
        return;
    reject();
}

bool TFParGen::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        FormActivate();
    return TFForm::event(e);
}

bool TFParGen::eventFilter(QObject* watched, QEvent* e)
{
    // A tool button takes Space alone: Enter would reach the dialog, whose default is OK, and
    // save and close instead of folding the box.
    if (e->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(e);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const auto folds = [watched](const Box& b) { return watched == b.collapse || watched == b.expand; };
        // Enter on the number pad carries KeypadModifier, which is masked out so that it counts as
        // plain Enter. Ctrl+Enter keeps its modifier and is passed on.
        if (enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier
            && std::any_of(m_boxes.begin(), m_boxes.end(), folds)) {
            // The cast holds because watched has just been found among the fold buttons. click()
            // takes the same path as the mouse.
            static_cast<QToolButton*>(watched)->click();
            return true;
        }
    }
    // Compared by the text produced, not the key, so a dot from the number pad counts too.
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->text() == QLatin1String(".")) {
        const auto it = std::find(m_octets.begin(), m_octets.end(), watched);
        if (it != m_octets.end()) {
            // The dot never reaches the box: it only moves on, and stops at the last octet.
            if (it + 1 != m_octets.end() && (*(it + 1))->isVisible() && (*(it + 1))->isEnabled())
                (*(it + 1))->setFocus(Qt::TabFocusReason);
            // Swallowed even when the focus cannot move. From index 3, the end of E_IP, a dot
            // leads on to index 4, the start of E_SM; at index 11 nothing follows.
            return true;
        }
    }
    return TFForm::eventFilter(watched, e);
}

void TFParGen::keyPressEvent(QKeyEvent* e)
{
    // Escape is the Cancel key: it asks like Cancel instead of dropping changes silently.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        Btn_CancelClick();
        return;
    }
    // Other keys, among them Enter for the default button, are left to the base class.
    TFForm::keyPressEvent(e);
}

void TFParGen::open_at(int table, int row, int column)
{
    (void)table;
    (void)row;
    // Only noted here and used at the next showing, so it must be called before the dialog is
    // shown. It counts in m_octets: 5 is E_SM[1].
    m_open_field = column;
}

void TFParGen::showEvent(QShowEvent* e)
{
    // Taken and reset in one step, so the wish holds for a single showing.
    const int field = std::exchange(m_open_field, -1);
    // NoFocus marks an octet in a folded box. Such a field, or a number outside the octets, falls
    // back to E_IP[0], and if the box is folded to its expand button.
    if (field >= 0 && field < static_cast<int>(m_octets.size()) && m_octets[static_cast<size_t>(field)]
        && m_octets[static_cast<size_t>(field)]->focusPolicy() != Qt::NoFocus) {
        m_octets[static_cast<size_t>(field)]->setFocus();
        m_octets[static_cast<size_t>(field)]->selectAll();
    } else if (E_IP[0]->focusPolicy() != Qt::NoFocus)
        E_IP[0]->setFocus();
    else
        m_boxes[0].expand->setFocus();
    centre_on_screen();
    TFForm::showEvent(e);
}

} // namespace trelmar
