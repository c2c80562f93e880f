// Open Configuration dialog.
#pragma once

#include "gui/common/tf_form.h"

#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace trelmar {

// The main window runs this dialog modally from Open_Project, reads Name_Conf() once exec() has
// returned Accepted and passes the name to the workspace's open_project. On a different result the
// name is not read and the workspace is left as it was.
class TFOpenConf : public TFForm
{
    Q_OBJECT
public:
    TFOpenConf(Services& services, QWidget* parent);
    void Set_Lang() override;

    void FormShow();
    // The chosen name, kept between openings of the dialog.
    const std::string& Name_Conf() const { return m_name_conf; }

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
};

} // namespace trelmar
