/*
 * Searches the network for devices and returns the address of the one picked. Each fresh showing
 * empties the list and starts a search, which two sources then drive: the UDP receiver adds a row
 * for an accepted answer, and a timer moves the bar and ends the wait. m_searching gates both, so
 * neither does anything outside a search. Time running out, a choice and a cancel all go through
 * stop_search, which gives up the UDP endpoint shared through the services. The caller reads the
 * result from m_chosen after the window closes.
 */
#include "gui/update/UFindDevice.h"

#include "core/lang/lang_builtin.h"
#include "core/lang/lang_table.h"

#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QTreeWidget>

namespace trelmar {

namespace {

constexpr int kClientWidth = 600;
constexpr int kClientHeight = 380;
constexpr int kButtonPanelHeight = 40;
constexpr int kTickMs = 100;

// The order is shared with the header labels in Set_Lang and the strings of a new row in received;
// kColumns is the count, 5.
enum Column { kAddress, kName, kSerial, kIds, kRevision, kColumns };

} // namespace

TFFindDevice::TFFindDevice(Services& services, QWidget* parent)
    : TFForm(services, parent)
{
    setObjectName(QStringLiteral("FFindDevice"));
    set_client_size(kClientWidth, kClientHeight);
    // Until the widgets are built this reaches only the window title; FormShow repeats it once
    // they exist.
    Set_Lang();
}

void TFFindDevice::build()
{
    L_SW_Desc = make_title_panel(69);

    LV_Devices = new QTreeWidget(this);
    LV_Devices->setObjectName(QStringLiteral("LV_Devices"));
    LV_Devices->setGeometry(16, 77, kClientWidth - 32, 160);
    LV_Devices->setColumnCount(kColumns);
    LV_Devices->setRootIsDecorated(false);
    LV_Devices->setUniformRowHeights(true);
    LV_Devices->setAllColumnsShowFocus(true);
    LV_Devices->setSelectionMode(QAbstractItemView::SingleSelection);
    // kRevision has no width here: as the stretched last section it takes what is left, 568 - 505
    // = 63 pixels less the frame.
    for (const auto& [column, width] : {std::pair{kAddress, 105}, {kName, 190}, {kSerial, 95}, {kIds, 115}})
        LV_Devices->setColumnWidth(column, width);
    LV_Devices->header()->setStretchLastSection(true);

    PB_Find = new QProgressBar(this);
    PB_Find->setObjectName(QStringLiteral("PB_Find"));
    PB_Find->setGeometry(16, 243, kClientWidth - 32, 10);
    PB_Find->setTextVisible(false);
    // The bar counts thousandths of search_wait, so its range need not change with the wait.
    PB_Find->setRange(0, 1000);

    L_Find_State = make_label(this, "L_Find_State", 16, 258);
    L_Find_State->setWordWrap(true);
    L_Find_State->setGeometry(16, 258, kClientWidth - 32, 34);
    L_Find_State->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    L_Outside = make_label(this, "L_Outside", 16, 294);
    L_Outside->setWordWrap(true);
    L_Outside->setGeometry(16, 294, kClientWidth - 32, 44);
    L_Outside->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette warning = L_Outside->palette();
    warning.setColor(QPalette::WindowText, QColor(160, 0, 0));
    L_Outside->setPalette(warning);

    P_Find_Button = new QWidget(this);
    P_Find_Button->setObjectName(QStringLiteral("P_Find_Button"));
    P_Find_Button->setGeometry(0, kClientHeight - kButtonPanelHeight, kClientWidth, kButtonPanelHeight);
    Btn_Use = make_button(P_Find_Button, "Btn_Use", QRect(16, 6, 160, 28), ":/icons/ok.png");
    Btn_Find_Cancel = make_button(P_Find_Button, "Btn_Find_Cancel", QRect(184, 6, 110, 28), ":/icons/cancel.png");
    Btn_Use->setDefault(true);
    // selection_changed enables it once a row is current.
    Btn_Use->setEnabled(false);
    setTabOrder(LV_Devices, Btn_Use);
    setTabOrder(Btn_Use, Btn_Find_Cancel);

    m_timer = new QTimer(this);
    m_timer->setInterval(kTickMs);
    connect(m_timer, &QTimer::timeout, this, &TFFindDevice::tick);
    connect(Btn_Use, &QPushButton::clicked, this, &TFFindDevice::Btn_UseClick);
    connect(Btn_Find_Cancel, &QPushButton::clicked, this, &TFFindDevice::reject);
    connect(LV_Devices, &QTreeWidget::itemDoubleClicked, this, &TFFindDevice::Btn_UseClick);
    connect(LV_Devices, &QTreeWidget::itemSelectionChanged, this, &TFFindDevice::selection_changed);

    set_client_size(kClientWidth, kClientHeight);
    Set_Lang();
}

void TFFindDevice::Set_Lang()
{
    setWindowTitle(qtext(kTextFindTitle));
    if (!built())
        return;
    L_SW_Desc->setText(qtext(kTextFindTitle));
    L_SW_Desc->adjustSize();
    LV_Devices->setHeaderLabels({qtext(kTextFindColAddress), qtext(kTextFindColName), qtext(kTextFindColSerial),
        qtext(kTextFindColIds), qtext(kTextFindColRevision)});
    Btn_Use->setText(qtext(kTextFindUse));
    Btn_Find_Cancel->setText(qtext(1704));
}

void TFFindDevice::showEvent(QShowEvent* event)
{
    // A spontaneous show comes from the window system, such as a restore after minimising; it must
    // not throw away the list and search again.
    if (!event->spontaneous())
        FormShow();
    TFForm::showEvent(event);
    centre_on_screen();
}

void TFFindDevice::FormShow()
{
    ensure_built();
    Set_Lang();
    // Cleared on opening, so a window used once and then cancelled does not report the earlier
    // choice.
    m_chosen.clear();
    LV_Devices->clear();
    L_Outside->clear();
    Btn_Use->setEnabled(false);
    LV_Devices->setFocus();
    start_search();
}

void TFFindDevice::start_search()
{
    stop_search();
    m_session.emplace();
    // Kept for the whole search: the targets come from this list, and selection_changed checks
    // addresses against the same one.
    m_networks = m_services.interfaces.networks();
    auto sending = discovery::send_search(m_services.udp, *m_session, discovery::search_targets(m_networks));
    m_warnings = std::move(sending.warnings);
    // Nothing has been started at this point, so m_searching stays false and the reason remains on
    // show until the window is opened again.
    if (sending.failure) {
        PB_Find->hide();
        show_state(qs(render_message(m_services.app.lang, *sending.failure)), true);
        return;
    }
    // Must be set before the receiver and the first tick, as both return at once while it is
    // false.
    m_searching = true;
    m_started = m_services.clock.now();
    PB_Find->setValue(0);
    PB_Find->show();
    m_services.udp.set_receiver([this](const UdpEndpoint::Datagram& d) { received(d); });
    // Shows the searching text with 0 seconds now instead of one timer interval later.
    tick();
    m_timer->start();
}

// Does nothing when no search runs, so every exit may call it. Removing the receiver matters
// because the installed lambda holds this window's pointer.
void TFFindDevice::stop_search()
{
    if (!m_searching)
        return;
    m_searching = false;
    m_timer->stop();
    m_services.udp.set_receiver({});
    m_services.udp.close();
    PB_Find->hide();
}

void TFFindDevice::tick()
{
    if (!m_searching)
        return;
    const auto elapsed = m_services.clock.now() - m_started;
    if (elapsed >= search_wait) {
        // Stopping leaves m_session and m_warnings in place, so the result can still be counted
        // and the warnings added, each on its own line.
        stop_search();
        const auto found = m_session->devices().size();
        QString state = found > 0
            ? qs(fill_in(text(kTextFindDone), {std::to_string(found)}))
            : qs(render_message(m_services.app.lang, discovery::nobody_answered_message(search_wait)));
        for (const auto& w : m_warnings)
            state += QLatin1Char('\n') + qs(render_message(m_services.app.lang, w));
        show_state(state, found == 0);
        return;
    }
    // Multiplied before dividing, since the integer division would otherwise give 0. With a wait
    // of 4000 ms and 1000 ms gone: 1000 * 1000 / 4000 = 250, a quarter of the bar. The check above
    // keeps the value below 1000.
    PB_Find->setValue(static_cast<int>(elapsed * 1000 / search_wait));
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(elapsed).count();
    show_state(qs(fill_in(text(kTextFindSearching), {std::to_string(seconds)})), false);
}

void TFFindDevice::received(const UdpEndpoint::Datagram& datagram)
{
    if (!m_searching)
        return;
    const auto device = m_session->take(datagram);
    // A datagram for which the session returns no device adds no row.
    if (!device)
        return;
    const auto& id = device->identity;
    // Passing the list as parent appends the row and makes the list its owner.
    auto* item = new QTreeWidgetItem(LV_Devices,
        {qs(device->address), qs(id.product_name), qs(discovery::serial_text(id.serial)),
            QStringLiteral("%1 / %2 / %3").arg(id.vendor).arg(id.device_type).arg(id.product_code),
            qs(discovery::revision_text(id))});
    item->setToolTip(kName, qs(id.product_name));
    // The first answer becomes the current row, so Enter works without a click; later answers
    // leave the selection alone.
    if (LV_Devices->topLevelItemCount() == 1)
        LV_Devices->setCurrentItem(item);
}

void TFFindDevice::selection_changed()
{
    const auto* item = LV_Devices->currentItem();
    Btn_Use->setEnabled(item != nullptr);
    const std::string address = item ? item->text(kAddress).toStdString() : std::string();
    // Only a warning: a device outside the local networks can still be chosen.
    if (!address.empty() && !discovery::in_local_network(address, m_networks))
        L_Outside->setText(qs(fill_in(text(kTextFindOutside), {address})));
    else
        L_Outside->clear();
}

void TFFindDevice::show_state(const QString& text, bool failed)
{
    L_Find_State->setText(text);
    QPalette pal = L_Find_State->palette();
    // The normal colour comes from the window's palette, because the label's own may still be red
    // from an earlier failure.
    pal.setColor(QPalette::WindowText, failed ? QColor(255, 0, 0) : palette().color(QPalette::WindowText));
    L_Find_State->setPalette(pal);
}

void TFFindDevice::Btn_UseClick()
{
    ensure_built();
    // Enter or a double click with no current row leaves the window open and the search running.
    const auto* item = LV_Devices->currentItem();
    if (!item)
        return;
    m_chosen = item->text(kAddress).toStdString();
    stop_search();
    accept();
}

void TFFindDevice::reject()
{
    // m_chosen is not touched here; it is still empty from FormShow, which is how the caller
    // recognises a cancel.
    stop_search();
    TFForm::reject();
}

} // namespace trelmar
