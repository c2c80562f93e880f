#include "gui/comm/UParGen.h"

namespace trelmar {

TFParGen::TFParGen(Services& services, QWidget* parent)
    : TFForm(services, parent)
{
    setObjectName(QStringLiteral("FParGen"));
    Set_Lang();
}

void TFParGen::Set_Lang()
{
}

} // namespace trelmar
