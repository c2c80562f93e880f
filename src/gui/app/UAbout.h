// About box; its texts are fixed, not taken from the language table.
#pragma once

#include "gui/common/tf_form.h"

class QLabel;

namespace trelmar {

class TFAbout : public TFForm
{
    Q_OBJECT
public:
    TFAbout(Services& services, QWidget* parent);

protected:
    void build() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* Image2 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label4 = nullptr;
};

void open_home_page();

} // namespace trelmar
