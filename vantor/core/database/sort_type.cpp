#include "sort_type.h"

namespace vantor {

const QStringList &sortTypeNames() {
    static const QStringList kNames = {
        QStringLiteral("service ID"),
        QStringLiteral("Name A-Z"),
        QStringLiteral("Name Z-A"),
        QStringLiteral("channel"),
        QStringLiteral("favorite first"),
        QStringLiteral("non-favorite first"),
        QStringLiteral("favorite extention first"),
        QStringLiteral("non-favorite extention first"),
        QStringLiteral("free service"),
        QStringLiteral("tpno ASC"),
        QStringLiteral("tpno DASC"),
        QStringLiteral("logical channel"),
        QStringLiteral("logical channel SCR"),
        QStringLiteral("scramble service"),
        QStringLiteral("frequency,tavin"),
    };
    return kNames;
}

} // namespace vantor
