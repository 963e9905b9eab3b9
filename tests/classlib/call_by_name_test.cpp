// Calls by name: a method is called only when the object has one of that
// name taking the given arguments.
#include <gtest/gtest.h>

#include <QObject>
#include <QString>

#include "classlib/core/call_by_name.h"

namespace tarvo::classlib {
namespace {

class Target : public QObject {
    Q_OBJECT
public:
    int pings = 0;
    QObject* subject = nullptr;
    QString text;
    int numbers = 0;
public slots:
    void ping() { ++pings; }
    void sleSearch(QObject* s, const QString& t) {
        subject = s;
        text = t;
    }
    void lookup(int) { ++numbers; }
};

TEST(CallByName, NameAndArgumentsMustMatch) {
    Target target;
    QObject subject;
    EXPECT_TRUE(callMethodNamed(&target, "PING"));
    EXPECT_EQ(target.pings, 1);
    EXPECT_FALSE(hasMethodNamed(&target, "sleSearch"));  // it takes arguments
    EXPECT_TRUE(callMethodNamed(&target, "slesearch", &subject, "barley"));
    EXPECT_EQ(target.subject, &subject);
    EXPECT_EQ(target.text, "barley");
    // Same name, other parameter types: not called.
    EXPECT_FALSE(callMethodNamed(&target, "lookup", &subject, "x"));
    EXPECT_EQ(target.numbers, 0);
    EXPECT_FALSE(callMethodNamed(&target, "missing", &subject, "x"));
    EXPECT_FALSE(callMethodNamed(nullptr, "ping", &subject, "x"));
}

}  // namespace
}  // namespace tarvo::classlib

#include "call_by_name_test.moc"
