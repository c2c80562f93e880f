// Advanced Functions window: reads and writes a running gateway's poll states, error counters
// and transparent mode over UDP.
#pragma once

#include "core/lang/text_message.h"
#include "core/ports/udp_endpoint.h"
#include "core/service/poll_grids.h"
#include "core/service/refresh_schedule.h"
#include "core/service/service_session.h"
#include "gui/common/tf_form.h"

#include <QString>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableView;
class QTimer;

namespace trelmar {

class PollGridModel;

class TFAdvanceFunctions : public TFForm
{
    Q_OBJECT
public:
    TFAdvanceFunctions(Services& services, QWidget* parent);
    ~TFAdvanceFunctions() override;
    // Once, at creation: the window keeps the language it was created in. The texts reach the
    // controls when the window is built.
    void Set_Lang() override;

    void FormShow();
    void FormClose();

    void Btn_Read_StatusClick();
    void Btn_Write_StatusClick();
    void Btn_CopyClick();
    void Btn_Read_ErrorsClick();
    void Btn_Write_Status_Transparent_ModeClick();
    void Btn_Read_Status_Transparent_ModeClick();
    void Btn_B5_WriteClick();
    void Btn_B6_WriteClick();
    void Btn_ExitClick();
    void IdUDPS1UDPRead(const UdpEndpoint::Datagram& datagram);

    int Last_CMD() const { return m_session.Last_CMD(); }

    // Ctrl+C in a grid: its selected cells, as spreadsheets take them.
    void Copy_Cells();
    // Ctrl+F: the find line above the grids; Escape closes it, and every poll is in view again.
    void Find_Click();
    void close_find();
    // Ctrl+Z, and Ctrl+Y or Ctrl+Shift+Z: the write statuses as before or after the last change,
    // with the poll it changed in view.
    void Undo_Click();
    void Redo_Click();

protected:
    void build() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // At each opening, for the address the window starts with.
    void open_port_for_typed();
    // Requests leave in the order they were asked for; a host name is looked up first, without
    // holding the window.
    void send(service::Request request, bool repeat = false);
    void send_next();
    void resolved(std::uint64_t ticket, const UdpEndpoint::Resolved& address);
    void show_failure(const TextMessage& message);
    void show_no_answer(const QString& text);
    // The timers follow the session's and the schedule's times on the Clock port; each timer's
    // handler asks them again, so that it may go off early or late.
    void arm_answer_wait();
    void Timer_Answer_WaitTimer();
    void arm_refresh();
    void Timer_RefreshTimer();
    void CB_Auto_RefreshClick(bool on);
    void CB_Project_PollsClick(bool on);
    // The read the page shown repeats; none on the pages without a grid.
    std::optional<service::Request> repeated_read() const;
    void show_refresh_count();
    void place_extras();
    QTableView* make_grid(QWidget* page, const char* name, PollGridModel* model, std::initializer_list<int> widths);
    void apply_texts();
    void fit_tab_captions();
    QTableView* grid_in_view() const;
    // Rows hidden where neither the poll's number nor a cell holds the find line's text.
    void apply_filter();
    // The grids take the room the window is given; the controls below them stay at the bottom.
    void lay_out();
    void show_poll(int row);

    // Texts 1200 to 1234 and those of the row of switches at the bottom, as they were when the
    // window was created.
    static constexpr int kFirstText = 1200;
    static constexpr int kTextCount = 35;
    static constexpr int kFirstExtraText = 1261;
    static constexpr int kExtraTextCount = 16;
    using Texts = std::array<QString, kTextCount + kExtraTextCount>;
    Texts m_texts;
    const QString& at(int index) const;

    QLabel* L_SW_Desc = nullptr;
    QLabel* L_IP_Address = nullptr;
    QLineEdit* E_IP_Address = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TS_B0B1 = nullptr;
    QWidget* TS_B2 = nullptr;
    QWidget* TS_B3B4 = nullptr;
    QWidget* TS_B5B6 = nullptr;
    QTableView* ACG = nullptr;
    QPushButton* Btn_Read_Status = nullptr;
    QPushButton* Btn_Write_Status = nullptr;
    QPushButton* Btn_Copy = nullptr;
    QTableView* ACG2 = nullptr;
    QPushButton* Btn_Read_Errors = nullptr;
    QLabel* L_RS_TransparentMode = nullptr;
    QPushButton* Btn_Read_Status_Transparent_Mode = nullptr;
    QLabel* L_Status_TransparenMode = nullptr;
    QLabel* L_WS_TransparentMode = nullptr;
    QComboBox* CB_WS_TransparentMode = nullptr;
    QPushButton* Btn_Write_Status_Transparent_Mode = nullptr;
    QLabel* L_Title_B5 = nullptr;
    QLabel* L_B5_IDDlave = nullptr;
    QLineEdit* E_B5_IDSlave = nullptr;
    QComboBox* CB_B5_EnableDisable = nullptr;
    QPushButton* Btn_B5_Write = nullptr;
    QLabel* L_Title_B6 = nullptr;
    QLabel* L_B6_NumPoll = nullptr;
    QLineEdit* E_B6_NumPoll = nullptr;
    QComboBox* CB_B6_EnableDisable = nullptr;
    QPushButton* Btn_B6_Write = nullptr;
    QPushButton* Btn_Exit = nullptr;
    QLabel* L_No_Answer = nullptr;
    QCheckBox* CB_Project_Polls = nullptr;
    QCheckBox* CB_Auto_Refresh = nullptr;
    QSpinBox* SE_Refresh_Seconds = nullptr;
    QLabel* L_Refresh_Unit = nullptr;
    QLabel* L_Refresh_Count = nullptr;
    QTimer* Timer_Answer_Wait = nullptr;
    QTimer* Timer_Refresh = nullptr;
    QLineEdit* E_Find = nullptr;
    QAction* A_Find = nullptr;
    QAction* A_Copy = nullptr;
    QAction* A_Undo = nullptr;
    QAction* A_Redo = nullptr;
    bool m_filtered = false;
    // The controls below the grids, each with its top in a window of the first size.
    std::vector<std::pair<QWidget*, int>> m_below_grids;

    std::unique_ptr<service::PollGrids> m_grids;
    PollGridModel* m_status_model = nullptr;
    PollGridModel* m_errors_model = nullptr;
    service::PollHistory m_history;
    service::ServiceSession m_session;
    service::RefreshSchedule m_refresh;
    // Each opening and closing starts a new one: what was asked for before is not told after.
    int m_generation = 0;
    // From FormShow to FormClose: the port is this window's and its datagrams come here.
    bool m_open = false;
};

} // namespace trelmar
