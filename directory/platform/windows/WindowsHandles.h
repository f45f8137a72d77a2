// Every wldap32 handle the Windows platform holds, each in a unique_ptr with the
// deleter the library asks for: sessions, messages, texts, controls, values, the BER
// decoder, a returned berval.
#pragma once

#include <windows.h>
// winber.h needs winldap.h's types.
#include <winldap.h>
#include <winber.h>

#include <memory>

namespace lumeran::platform::windowsos {

struct LdapUnbinder {
    void operator()(LDAP* ld) const { ldap_unbind(ld); }
};
using LdapHandle = std::unique_ptr<LDAP, LdapUnbinder>;

struct LdapMessageFreer {
    void operator()(LDAPMessage* message) const { ldap_msgfree(message); }
};
using LdapMessageHandle = std::unique_ptr<LDAPMessage, LdapMessageFreer>;

// A text wldap32 allocated (a DN, an attribute name).
struct LdapMemFreer {
    void operator()(wchar_t* memory) const { ldap_memfreeW(memory); }
};
using LdapText = std::unique_ptr<wchar_t, LdapMemFreer>;

struct BerElementFreer {
    void operator()(BerElement* ber) const { ber_free(ber, 0); }
};
using BerElementHandle = std::unique_ptr<BerElement, BerElementFreer>;

struct BerValuesFreer {
    void operator()(berval** values) const { ldap_value_free_len(values); }
};
using BerValues = std::unique_ptr<berval*, BerValuesFreer>;

struct BerValFreer {
    void operator()(berval* value) const { ber_bvfree(value); }
};
using BerVal = std::unique_ptr<berval, BerValFreer>;

struct LdapControlFreer {
    void operator()(LDAPControlW* control) const { ldap_control_freeW(control); }
};
using LdapControlHandle = std::unique_ptr<LDAPControlW, LdapControlFreer>;

struct LdapControlsFreer {
    void operator()(LDAPControlW** controls) const { ldap_controls_freeW(controls); }
};
using LdapControls = std::unique_ptr<LDAPControlW*, LdapControlsFreer>;

} // namespace lumeran::platform::windowsos
