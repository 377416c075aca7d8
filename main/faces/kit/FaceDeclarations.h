#pragma once
// What a skin's faces header starts from: the widget's configuration, the kinds, the month model
// and the view kit, and the services and records the faces are built from (declared only).
#include "main/core/WidgetConfig.h"
#include "main/core/WidgetKinds.h"
#include "main/faces/kit/MonthModel.h"
#include "main/services/ServiceDeclarations.h"
#include "platform/view/View.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>
