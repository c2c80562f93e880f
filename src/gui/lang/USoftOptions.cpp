#include "gui/lang/USoftOptions.h"

namespace trelmar {

TFSoftOptions::TFSoftOptions(Services& services, QWidget* parent)
    : TFForm(services, parent)
{
    setObjectName(QStringLiteral("FSoftOptions"));
    Set_Lang();
}

void TFSoftOptions::Set_Lang()
{
}

} // namespace trelmar
