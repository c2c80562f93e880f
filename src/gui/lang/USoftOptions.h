// Software Options window.
#pragma once

#include "gui/common/tf_form.h"

namespace trelmar {

class TFSoftOptions : public TFForm
{
    Q_OBJECT
public:
    TFSoftOptions(Services& services, QWidget* parent);
    void Set_Lang() override;
};

} // namespace trelmar
