// Update Device window.
#pragma once

#include "gui/common/tf_form.h"

namespace trelmar {

class TFBootTCP : public TFForm
{
    Q_OBJECT
public:
    TFBootTCP(Services& services, QWidget* parent);
    void Set_Lang() override;
};

} // namespace trelmar
