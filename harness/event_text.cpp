// Payload fields of each event: names, reading from words, writing as text.
#include "harness/event_text.h"

#include "harness/excerpt.h"
#include "harness/number_parse.h"

#include <cstdio>
#include <initializer_list>
#include <string>
#include <variant>

namespace app {

namespace {

using Observer::EventID;

// Groups the events by the shape of their payload, so that the field names and the parser switch
// on a few shapes instead of on single events. HpMain and HpBoss share their field names but stay
// apart because they fill different structs.
enum class PayloadKind { None, Int, Sound, HpMain, ManaMain, HpBoss, Info };

// The switch has no default, so a compiler that warns about unhandled enumerators can point at an
// event added later. The return after it treats values outside the listed ones as carrying
// nothing.
PayloadKind KindOf(EventID eventID) {
    switch (eventID) {
    case EventID::OnPlaySound:
        return PayloadKind::Sound;
    case EventID::OnDragCardCharacter:
        return PayloadKind::Info;
    case EventID::OnChangeBarHpMC:
        return PayloadKind::HpMain;
    case EventID::OnChangeBarManaMC:
        return PayloadKind::ManaMain;
    case EventID::OnChangeBarHPBoss:
        return PayloadKind::HpBoss;
    case EventID::OnChangeCoin:
    case EventID::OnSkillMainCharacter:
    case EventID::OnSkillBoss:
    case EventID::OnNextBoss:
    case EventID::OnPickItem:
        return PayloadKind::Int;
    case EventID::None:
    case EventID::OnDieMainCharacter:
    case EventID::OnDieBoss:
        return PayloadKind::None;
    }
    return PayloadKind::None;
}

void AppendInt(std::string& out, int32_t value) {
    // 16 bytes are enough: the longest text is a space, the 11 characters of -2147483648 and the
    // terminator, 13 in all.
    char text[16];
    std::snprintf(text, sizeof text, " %d", static_cast<int>(value));
    out += text;
}

// Visitor with one overload for each payload type. The order in which an overload appends its
// fields must stay the order in PayloadFieldNames and ParsePayload, or written text would read
// back into the wrong fields.
struct AppendFields {
    std::string& out;
    void operator()(std::monostate) const {}
    void operator()(int32_t value) const { AppendInt(out, value); }
    void operator()(const Observer::InforSound& s) const {
        AppendInt(out, s.idSpeaker);
        AppendInt(out, s.idSound);
    }
    void operator()(const Observer::UIHpMain& v) const {
        AppendInt(out, v.valueHp);
        AppendInt(out, v.valueHpMax);
    }
    void operator()(const Observer::UIManaMain& v) const {
        AppendInt(out, v.valueMana);
        AppendInt(out, v.valueManaMax);
    }
    void operator()(const Observer::UIHpBoss& v) const {
        AppendInt(out, v.valueHp);
        AppendInt(out, v.valueHpMax);
    }
    void operator()(const Observer::Info& info) const {
        out += ' ';
        // Quoted because the name may hold spaces or be empty; bare, it would split into several
        // words or vanish and shift the numbers behind it.
        AppendQuoted(out, info.txtName);
        AppendInt(out, info.valuePrice);
        AppendInt(out, info.valueAttack);
        AppendInt(out, info.valueDefence);
        AppendInt(out, info.valueHp);
        AppendInt(out, info.valueMana);
    }
};

// Reads the integer fields from `first` on into `targets`; names the bad one.
bool ReadInts(const std::vector<std::string>& fields, size_t first,
              const std::vector<std::string_view>& names, std::initializer_list<int32_t*> targets,
              std::string& error) {
    // `i` indexes both lists without a bounds check, so they must hold at least `first` plus the
    // number of targets; the count check in ParsePayload ensures it. For Info `first` is 1:
    // fields[1] goes to valuePrice, and names[1] names it in an error.
    size_t i = first;
    for (int32_t* target : targets) {
        if (!ParseInt32(fields[i], *target)) {
            error =
                "field " + std::string(names[i]) + " is not a 32-bit integer: \"" + Excerpt(fields[i]) + "\"";
            return false;
        }
        ++i;
    }
    return true;
}

} // namespace

// The views refer to string literals and so stay valid. The length of the list is also the number
// of fields ParsePayload demands.
std::vector<std::string_view> PayloadFieldNames(EventID eventID) {
    switch (KindOf(eventID)) {
    case PayloadKind::None:
        return {};
    case PayloadKind::Int:
        return {"value"};
    case PayloadKind::Sound:
        return {"idSpeaker", "idSound"};
    case PayloadKind::HpMain:
    case PayloadKind::HpBoss:
        return {"valueHp", "valueHpMax"};
    case PayloadKind::ManaMain:
        return {"valueMana", "valueManaMax"};
    case PayloadKind::Info:
        return {"txtName", "valuePrice", "valueAttack", "valueDefence", "valueHp", "valueMana"};
    }
    return {};
}

bool ParsePayload(EventID eventID, const std::vector<std::string>& fields, Observer::EventPayload& payload,
                  std::string& error) {
    const std::vector<std::string_view> names = PayloadFieldNames(eventID);
    // Must come first, since the cases below index the fields unchecked. OnPlaySound with the
    // single word 1 is refused with "takes 2 fields (idSpeaker idSound), got 1".
    if (fields.size() != names.size()) {
        error = std::string(Observer::EventName(eventID)) + " takes " + std::to_string(names.size()) +
                (names.size() == 1 ? " field" : " fields");
        if (!names.empty()) {
            error += " (";
            for (size_t i = 0; i < names.size(); ++i) {
                error += (i == 0 ? "" : " ") + std::string(names[i]);
            }
            error += ")";
        }
        error += ", got " + std::to_string(fields.size());
        return false;
    }
    switch (KindOf(eventID)) {
    case PayloadKind::None:
        payload = std::monostate{};
        return true;
    case PayloadKind::Int: {
        // ReadInts may have written some targets before it meets a bad field. Here and below it
        // therefore fills a local, and a refusal leaves the caller's payload as it was.
        int32_t value = 0;
        if (!ReadInts(fields, 0, names, {&value}, error)) {
            return false;
        }
        payload = value;
        return true;
    }
    case PayloadKind::Sound: {
        Observer::InforSound s;
        if (!ReadInts(fields, 0, names, {&s.idSpeaker, &s.idSound}, error)) {
            return false;
        }
        payload = s;
        return true;
    }
    case PayloadKind::HpMain: {
        Observer::UIHpMain v;
        if (!ReadInts(fields, 0, names, {&v.valueHp, &v.valueHpMax}, error)) {
            return false;
        }
        payload = v;
        return true;
    }
    case PayloadKind::ManaMain: {
        Observer::UIManaMain v;
        if (!ReadInts(fields, 0, names, {&v.valueMana, &v.valueManaMax}, error)) {
            return false;
        }
        payload = v;
        return true;
    }
    case PayloadKind::HpBoss: {
        Observer::UIHpBoss v;
        if (!ReadInts(fields, 0, names, {&v.valueHp, &v.valueHpMax}, error)) {
            return false;
        }
        payload = v;
        return true;
    }
    case PayloadKind::Info: {
        Observer::Info info;
        info.txtName = fields[0];
        if (!ReadInts(
                fields, 1, names,
                {&info.valuePrice, &info.valueAttack, &info.valueDefence, &info.valueHp, &info.valueMana},
                error)) {
            return false;
        }
        payload = std::move(info);
        return true;
    }
    }
    return false;
}

void AppendPayloadText(std::string& out, const Observer::EventPayload& payload) {
    std::visit(AppendFields{out}, payload);
}

// LineCursor::Word in script.cpp undoes these escapes. A line feed must not go out raw, since
// ParseScript cuts the text at line feeds. Other characters, a tab among them, pass unchanged
// because a quoted word may contain them.
void AppendQuoted(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    out += '"';
}

} // namespace app
