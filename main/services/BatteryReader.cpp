#include "main/services/BatteryReader.h"

#include "main/core/base/Numeric.h"
#include "platform/proc/SysRoot.h"
#include "platform/proc/TextFields.h"

#include <cmath>

namespace kb {

namespace tf = textfields;

namespace {

struct Supply {
    QString dir;
    std::optional<QByteArray> attr(const char* name) const {
        auto v = sysroot::readLine(dir + QLatin1Char('/') + QLatin1String(name));
        if (v) *v = v->trimmed();
        return v;
    }
    // A numeric attribute; some drivers report power and current as negative while discharging,
    // so the magnitude is what counts.
    std::optional<double> number(const char* name) const {
        const auto v = attr(name);
        if (!v) return std::nullopt;
        const auto n = tf::toI64(std::string_view(v->constData(), static_cast<std::size_t>(v->size())));
        if (!n) return std::nullopt;
        return std::fabs(static_cast<double>(*n));
    }
};

bool isAdapterType(const QByteArray& type) {
    return type == "Mains" || type == "USB" || type == "USB_C" || type == "USB_PD" || type == "Wireless";
}

// Minutes from a quantity (energy or charge) over a rate (power or current), both from the same
// driver; absent when the rate is 0 or the result is not finite.
std::optional<double> hoursFrom(std::optional<double> amount, std::optional<double> rate) {
    if (!amount || !rate || *rate <= 0) return std::nullopt;
    const double h = *amount / *rate;
    return std::isfinite(h) ? std::optional<double>(h) : std::nullopt;
}

}  // namespace

std::optional<BatteryInfo> BatteryReader::read(const QString& root) {
    const QString base = sysroot::path(root, QStringLiteral("/sys/class/power_supply"));
    std::optional<Supply> battery;
    bool anyAdapter = false, adapterOnline = false;
    for (const QString& name : sysroot::entries(base)) {
        const Supply s{base + QLatin1Char('/') + name};
        const auto type = s.attr("type");
        if (!type) continue;
        if (isAdapterType(*type)) {
            anyAdapter = true;
            if (s.attr("online").value_or("0") == "1") adapterOnline = true;
            continue;
        }
        if (*type != "Battery" || battery) continue;
        if (s.attr("scope").value_or("") == "Device") continue;
        if (s.attr("present").value_or("1") == "0") continue;  // an empty battery bay
        battery = s;
    }
    if (!battery) return std::nullopt;
    const Supply& b = *battery;

    BatteryInfo info;
    const QByteArray status = b.attr("status").value_or("");
    info.isCharging = status == "Charging";
    info.isCharged = status == "Full";
    info.onAC = anyAdapter ? adapterOnline : (status == "Charging" || status == "Full" || status == "Not charging");

    const auto energyNow = b.number("energy_now"), energyFull = b.number("energy_full");
    const auto chargeNow = b.number("charge_now"), chargeFull = b.number("charge_full");
    double percent = 0;
    if (const auto cap = b.number("capacity")) percent = *cap / 100.0;
    else if (energyNow && energyFull && *energyFull > 0) percent = *energyNow / *energyFull;
    else if (chargeNow && chargeFull && *chargeFull > 0) percent = *chargeNow / *chargeFull;
    info.percent = clampFinite(percent, 0.0, 1.0, 0.0);

    std::optional<double> minutes;
    const auto power = b.number("power_now"), current = b.number("current_now");
    auto missing = [](std::optional<double> full, std::optional<double> now) -> std::optional<double> {
        if (!full || !now) return std::nullopt;
        return *full > *now ? *full - *now : 0.0;
    };
    if (info.isCharging) {
        if (const auto s = b.number("time_to_full_now")) minutes = *s / 60.0;
        else if (const auto h = hoursFrom(missing(energyFull, energyNow), power)) minutes = *h * 60.0;
        else if (const auto h2 = hoursFrom(missing(chargeFull, chargeNow), current)) minutes = *h2 * 60.0;
    } else {
        if (const auto s = b.number("time_to_empty_now")) minutes = *s / 60.0;
        else if (const auto h = hoursFrom(energyNow, power)) minutes = *h * 60.0;
        else if (const auto h2 = hoursFrom(chargeNow, current)) minutes = *h2 * 60.0;
    }
    if (minutes && *minutes >= 1.0) info.minutesRemaining = saturatingCast<int>(std::floor(*minutes));
    return info;
}

}  // namespace kb
