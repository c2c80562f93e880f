#include "gui/update/UBootTCP.h"

namespace trelmar {

TFBootTCP::TFBootTCP(Services& services, QWidget* parent)
    : TFForm(services, parent)
{
    setObjectName(QStringLiteral("FBootTCP"));
    Set_Lang();
}

void TFBootTCP::Set_Lang()
{
}

} // namespace trelmar
