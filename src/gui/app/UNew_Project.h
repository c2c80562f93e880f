// Create New Configuration dialog.
#pragma once

#include "gui/common/tf_form.h"

class QLineEdit;
class QLabel;
class QPushButton;

namespace trelmar {

class TFNew_Project : public TFForm
{
    Q_OBJECT
public:
    TFNew_Project(Services& services, QWidget* parent);
    // Before build() has run, this sets the window title only.
    void Set_Lang() override;

    // Can be called before the first showing, as it has the controls built first.
    void Btn_OKClick();

protected:
    void build() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The controls are null until build() has run.
    QLabel* L_SW_Desc = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* E_New_Proj = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;
};

} // namespace trelmar
