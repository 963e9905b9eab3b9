/*
 * Finds a method on a QObject through its meta-object, by upper-cased name and exact parameter
 * types, skipping signals, and invokes it directly. methodIndex does every lookup: hasMethodNamed
 * and the no-argument callMethodNamed ask for an empty parameter list, and the other overload asks
 * for (QObject*, QString).
 */
#include "classlib/core/call_by_name.h"

#include <QMetaMethod>
#include <QList>
#include <QObject>
#include <QString>
#include <string>

#include "platform/text/upper.h"

namespace tarvo::classlib {

namespace {
// Returns the first index, in meta-object order including inherited methods, whose parameter
// count, types and upper-cased name match. Returns -1 for a null object or no match.
int methodIndex(const QObject* object, std::string_view name,
                const QList<QMetaType::Type>& parameters = {}) {
    if (!object) return -1;
    const std::string wanted = text::upperAnsi(name);
    const QMetaObject* mo = object->metaObject();
    for (int i = 0; i < mo->methodCount(); ++i) {
        const QMetaMethod m = mo->method(i);
        if (m.parameterCount() != parameters.size() || m.methodType() == QMetaMethod::Signal ||
            text::upperAnsi(m.name().toStdString()) != wanted)
            continue;
        bool same = true;
        for (int p = 0; p < parameters.size(); ++p) same = same && m.parameterType(p) == parameters[p];
        if (same) return i;
    }
    return -1;
}
}  // namespace

bool hasMethodNamed(const QObject* object, std::string_view name) { return methodIndex(object, name) >= 0; }

bool callMethodNamed(QObject* object, std::string_view name) {
    const int i = methodIndex(object, name);
    if (i < 0) return false;
    // Qt::DirectConnection runs the method at once on the calling thread; invoke's result passes
    // straight back.
    return object->metaObject()->method(i).invoke(object, Qt::DirectConnection);
}

}  // namespace tarvo::classlib

namespace tarvo::classlib {

bool callMethodNamed(QObject* object, std::string_view name, QObject* subject, const QString& text) {
    const int i = methodIndex(object, name, {QMetaType::QObjectStar, QMetaType::QString});
    if (i < 0) return false;
    return object->metaObject()->method(i).invoke(object, Qt::DirectConnection, Q_ARG(QObject*, subject),
                                                  Q_ARG(QString, text));
}

}  // namespace tarvo::classlib
