#pragma once
// Calls by name: a caller holds a method's name and calls it on another
// object only when that object has such a method; a missing method is
// skipped without a message. Any QObject offers its slots and
// Q_INVOKABLE methods this way. Names compare as name symbols (upper-cased),
// so "ping", "Ping" and "PING" name the same method.
#include <string_view>

class QObject;
class QString;

namespace tarvo::classlib {

// Whether the object has a method of that name taking no arguments
// (signals do not count). False for a null object.
bool hasMethodNamed(const QObject* object, std::string_view name);
// Calls it without arguments, its result unused; false (and nothing
// called) when there is none.
bool callMethodNamed(QObject* object, std::string_view name);

// Calls a method of that name taking (QObject*, QString) with the two
// values: an object that asks its owner to act on itself and a text (a
// search field and its text). False when the object has no such method.
bool callMethodNamed(QObject* object, std::string_view name, QObject* subject, const QString& text);

}  // namespace tarvo::classlib
