// The devices on the network: a ListIdentity search whose answers fill a list as they arrive;
// the chosen device's address goes back to Update Device.
#pragma once

#include "core/discovery/discovery_search.h"
#include "gui/common/tf_form.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class QTreeWidget;
class QWidget;

namespace trelmar {

class TFFindDevice : public TFForm
{
    Q_OBJECT
public:
    TFFindDevice(Services& services, QWidget* parent);
    void Set_Lang() override;

    // Opening: a new search.
    void FormShow();
    // The search's clock: progress, and the end of the wait.
    void tick();
    // Btn_Use, Enter, a double click: the chosen device's address back to the caller.
    void Btn_UseClick();

    bool searching() const { return m_searching; }
    // The address the window ended with; empty after Cancel.
    const std::string& chosen_address() const { return m_chosen; }

    std::chrono::milliseconds search_wait{discovery::kDefaultWait};

public slots:
    void reject() override;

protected:
    void build() override;
    void showEvent(QShowEvent* event) override;

private:
    void start_search();
    void stop_search();
    void received(const UdpEndpoint::Datagram& datagram);
    void show_state(const QString& text, bool failed);
    void selection_changed();

    QLabel* L_SW_Desc = nullptr;
    QTreeWidget* LV_Devices = nullptr;
    QProgressBar* PB_Find = nullptr;
    QLabel* L_Find_State = nullptr;
    QLabel* L_Outside = nullptr;
    QWidget* P_Find_Button = nullptr;
    QPushButton* Btn_Use = nullptr;
    QPushButton* Btn_Find_Cancel = nullptr;
    QTimer* m_timer = nullptr;

    std::optional<discovery::DiscoverySession> m_session;
    std::vector<NetworkInterfaces::Network> m_networks;
    std::vector<TextMessage> m_warnings;
    std::chrono::milliseconds m_started{0};
    bool m_searching = false;
    std::string m_chosen;
};

} // namespace trelmar
