#pragma once
// A display's identity as stored with a widget: a stable UUID text (36 characters, upper-case
// hexadecimal) derived from the monitor's EDID (manufacturer, model, serial number), or the
// output's name when the monitor reports none. Identities are computed afresh at each call.
#include <QList>
#include <QString>

class QScreen;

namespace kb::DisplayID {

QString of(const QScreen* screen);
// The first screen (primary first) whose identity equals `id`; nullptr when none does.
QScreen* screen(const QString& id);
// Screens with the primary first.
QList<QScreen*> screens();

// The identity for EDID fields and an output name (pure). Without a serial number the output
// name joins the hash, so two identical monitors stay apart; without any EDID field the identity
// is the output name itself.
QString fromFields(const QString& manufacturer, const QString& model, const QString& serial, const QString& outputName);

}  // namespace kb::DisplayID
