// Open Configuration dialog.
#pragma once

#include "gui/common/save_file_dialog.h"
#include "gui/common/tf_form.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace trelmar {

class TFOpenConf : public TFForm
{
    Q_OBJECT
public:
    TFOpenConf(Services& services, QWidget* parent);
    void Set_Lang() override;

    void FormShow();
    // The chosen name, kept between openings of the dialog.
    const std::string& Name_Conf() const { return m_name_conf; }

    // Btn_Import: an archive, the new project's name, then the project, chosen in the list.
    void Import_Project();
    // Btn_Export: the chosen project into an archive.
    void Export_Project();

    // The file dialogs and the name question, which a test replaces; empty when cancelled.
    using OpenFileChooser = std::function<std::filesystem::path(QWidget* parent, std::string_view filter)>;
    using NameAsker = std::function<std::string(QWidget* parent, const std::string& question, const std::string& name)>;
    OpenFileChooser open_dialog;
    SaveFileChooser save_dialog = choose_save_file;
    NameAsker ask_name;

protected:
    void build() override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ListBox1Click();
    void place_controls();

    std::vector<std::string> SL;
    std::string m_name_conf;
    QLabel* L_SW_Desc = nullptr;
    QLabel* Label1 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;
    QPushButton* Btn_Import = nullptr;
    QPushButton* Btn_Export = nullptr;
};

} // namespace trelmar
