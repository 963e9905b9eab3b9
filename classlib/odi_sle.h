#pragma once
// ODI_SLE: a single-line edit that takes over its keys to be a date field
// ("D": dd.mm.yyyy with one-key date arithmetic) or a number field ("N", the
// default: thousands grouped as typed, fixed decimals, a sign). Any other
// type leaves it a plain edit. The rules are odi_keys.h; this class feeds
// them the typed characters and the Delete key and shows the result.
//
//   ODI_SLE amount(owner);          // number field
//   amount.SETLEN(13, 2);           // 10 integer digits, 2 decimals
//   ODI_SLE day(owner, "D");
//   day.setText("  .  .    ");      // the owner gives a date or the mask
#include <QLineEdit>
#include <string>

#include "classlib/odi_keys.h"

namespace tarvo {

class ODI_SLE : public QLineEdit {
    Q_OBJECT
public:
    explicit ODI_SLE(QWidget* owner = nullptr, const std::string& type = "N");

    void SLE_TYPE(const std::string& type) { type_ = type; }
    const std::string& SLE_TYPE() const { return type_; }
    // Lengths of a number field: `total` characters, `decimals` of them after
    // the point (which takes one more).
    void SETLEN(int total = 10, int decimals = 0);
    // The last number text without its separators.
    void SETBUFFER(const std::string& text);
    const std::string& plainText() const { return plain_; }
    const odi::NumberSpec& numberSpec() const { return spec_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void apply(odi::Key key);

    odi::NumberSpec spec_;
    std::string plain_;
    std::string type_;
    int totalLength_ = 0;
};

}  // namespace tarvo
