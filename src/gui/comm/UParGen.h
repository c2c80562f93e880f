// Set Communication window.
#pragma once

#include "gui/common/tf_form.h"

namespace trelmar {

class TFParGen : public TFForm
{
    Q_OBJECT
public:
    TFParGen(Services& services, QWidget* parent);
    void Set_Lang() override;
};

} // namespace trelmar
