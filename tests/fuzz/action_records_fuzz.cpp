// Every record reader of values and actions over arbitrary bytes: a read either fails or gives an
// object that stores again within its own size and describes itself.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "interactivity/action_host.h"
#include "interactivity/action_list.h"
#include "interactivity/named_value.h"
#include "interactivity/parameter_list.h"
#include "interactivity/value.h"

namespace {

// Gives the same bytes to the readers of an action list, a value, a named value and a parameter
// list, and traps when an object that was read does not write back exactly the size it reports.
// Actions are also described against a stub document that knows names for even ids only, so both
// results of the name lookup can occur.
class NoDocument : public CActionHost {
public:
    BOOL GetObjectName(LONG id, CString& name) const override {
        if (id % 2) return FALSE;
        name = "object";
        return TRUE;
    }
    CNamedValue* FindValue(LONG) const override { return nullptr; }
    HWND GetFirstViewWindow() const override { return nullptr; }
};

template <class T>
void StoreAgain(T& object) {
    std::vector<BYTE> out(size_t(object.GetStoredSize()));
    if (object.Write(out.data(), int(out.size())) != int(out.size())) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20) return 0;
    const BYTE* bytes = data;
    int n = int(size);

    CActionList list;
    int used = list.Read(bytes, n);
    // A negative result means the bytes were refused; one above n would claim more than the input
    // holds.
    if (used > n) __builtin_trap();
    if (used >= 0) {
        StoreAgain(list);
        NoDocument doc;
        // Actions are numbered from 1.
        for (int i = 1; i <= list.GetCount(); ++i) {
            CString line;
            list.Get(i)->Describe(&doc, line);
            list.Get(i)->IsPortable();
        }
        list.RemoveNonPortable();
    }

    CValue value;
    if (value.Read(bytes, n) >= 0) StoreAgain(value);
    CNamedValue named;
    if (named.Read(bytes, n) >= 0) StoreAgain(named);
    CParameterList parameters;
    if (parameters.Read(bytes, n) >= 0) StoreAgain(parameters);
    return 0;
}
