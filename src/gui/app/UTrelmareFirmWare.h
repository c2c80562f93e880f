// The main window: the numbered steps and settings at close.
#pragma once

#include "gui/common/save_file_dialog.h"
#include "gui/common/tf_form.h"
#include "gui/common/toolkit_language.h"

#include <map>
#include <string>
#include <string_view>

class QLabel;
class QPushButton;
class QTimer;
class QFrame;

namespace trelmar {

struct MainButton;

// The report's save dialog: its filter in the "Description (*.ext)|*.ext" form.
inline constexpr const char* kReportFilter = "HTML document (*.html)|*.html|PDF document (*.pdf)|*.pdf";

class TFTrelmareFirmWare : public TFForm
{
    Q_OBJECT
public:
    enum class Layout {
        product, // this product's steps only
        family,  // every step and button of the family, and the Options window's family tab
    };

    // Runs the whole start-up sequence against exe_dir.
    TFTrelmareFirmWare(Services& services, const std::filesystem::path& exe_dir, Layout layout = Layout::product);

    bool family() const { return m_family; }

    // Creates the other windows, in start-up order, owned by this one.
    void create_windows();
    // A window created at start-up, by class name; nullptr for one this program does not build.
    TFForm* window(std::string_view window_class) const;
    template <class T> T* window() const;

    using Operation = void (*)(TFTrelmareFirmWare&);
    // A main-window operation by the name the button table gives it; nullptr for none.
    static Operation operation(std::string_view name);

    void Set_Lang() override;
    void Change_Language();
    void Btn_Click(QObject* sender);
    // What the button of that row does when clicked: the project check, then its operation or
    // its window.
    void open_step(const MainButton& b);
    void Create_New_Project();
    void Open_Project();
    void Update_Device();
    // Ctrl+H: what was sent from the open project.
    void Show_History();
    // The converter's EDS file, to a file the user chooses (in the project folder at first).
    void Build_EDS_File();
    // Writes the PROFIBUS GSD file of the open project to a file the user chooses.
    void Build_GSD_File();
    // The commissioning report of the open project, as HTML or PDF by the chosen file's name.
    void Build_Report();
    // Shows the editor (a table kind or a window class) at a table's row and column, when this
    // layout offers it.
    bool open_editor(std::string_view editor, int table, int row, int column);
    // The window class of an editor named by its table kind ("modbus") or by its class.
    std::string editor_class(std::string_view editor) const;
    bool Save_Setting();

    // Re-evaluates the update-check timer from the two switches.
    void arm_update_timer();
    void Timer_UpdateTimer();
    void show_update_notice(bool visible);
    void LL_UpdateLinkClick();

    QTimer* Timer_Update = nullptr;
    // The save dialog of the file writers; tests answer in its place.
    SaveFileChooser save_dialog = choose_save_file;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Software_Options();
    void update_project_labels();
    void layout_product();
    // Whether a button has something to open in this build: its operation, or its window.
    bool can_open(const MainButton& b) const;
    // The family's buttons without a window yet: disabled, their hint saying so.
    void show_availability();

    QLabel* L_SW_Desc = nullptr;
    QLabel* LL_Update = nullptr;
    QLabel* L_Begin = nullptr;
    QLabel* L_Name_Conf = nullptr;
    QLabel* L_Name_Conf_L2 = nullptr;
    QLabel* L_Vantrel = nullptr;
    QFrame* Shape1 = nullptr;
    QFrame* Shape2 = nullptr;
    std::map<int, QLabel*> m_steps;
    std::map<std::string, QPushButton*, std::less<>> m_buttons;
    std::map<std::string, TFForm*, std::less<>> m_windows;
    const bool m_family;
    int m_client_width = 694;
    bool m_settings_saved = false;
    bool m_update_check_running = false;
    // Follows the language table's locale at start and at every change of language.
    ToolkitLanguage m_toolkit_language;
};

template <class T> T* TFTrelmareFirmWare::window() const
{
    for (const auto& [name, w] : m_windows)
        if (auto* typed = qobject_cast<T*>(w))
            return typed;
    return nullptr;
}

} // namespace trelmar
