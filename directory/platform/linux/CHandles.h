// Every C handle the Linux platform holds, each in a unique_ptr with the deleter its
// library asks for: libldap sessions, messages, texts, controls and values, the BER
// decoder, Kerberos context, cache and principal, the resolver state, addrinfo lists.
#pragma once

#include "directory/platform/linux/PipeSignal.h"

#include <krb5/krb5.h>
#include <ldap.h>
#include <netdb.h>
#include <resolv.h>
#include <sys/time.h>

#include <memory>
#include <type_traits>

namespace lumeran::platform::linuxos {

// Unbinding writes a last request, to a server that may be gone.
struct LdapUnbinder {
    void operator()(LDAP* ld) const
    {
        const PipeSignalHeld held;
        ldap_unbind_ext_s(ld, nullptr, nullptr);
    }
};
using LdapHandle = std::unique_ptr<LDAP, LdapUnbinder>;

struct LdapMessageFreer {
    void operator()(LDAPMessage* message) const { ldap_msgfree(message); }
};
using LdapMessageHandle = std::unique_ptr<LDAPMessage, LdapMessageFreer>;

// A text or a value libldap allocated (a DN, an attribute name, an option's value).
struct LdapMemFreer {
    void operator()(void* memory) const { ldap_memfree(memory); }
};
using LdapText = std::unique_ptr<char, LdapMemFreer>;
using LdapTimeval = std::unique_ptr<timeval, LdapMemFreer>;

// A buffer liblber allocated (a paging cookie's bytes).
struct BerMemFreer {
    void operator()(char* bytes) const { ber_memfree(bytes); }
};
using BerBytes = std::unique_ptr<char, BerMemFreer>;

// The attribute walk's decoder; its buffer belongs to the message, not to it.
struct BerElementFreer {
    void operator()(BerElement* ber) const { ber_free(ber, 0); }
};
using BerElementHandle = std::unique_ptr<BerElement, BerElementFreer>;

// The values of one attribute as ldap_get_attribute_ber gives them: pointing into the
// message's own encoding, in an array of their own.
struct BerValArrayFreer {
    void operator()(berval* values) const { ber_memfree(values); }
};
using BerValArray = std::unique_ptr<berval, BerValArrayFreer>;

struct BerValuesFreer {
    void operator()(berval** values) const { ldap_value_free_len(values); }
};
using BerValues = std::unique_ptr<berval*, BerValuesFreer>;

struct LdapControlFreer {
    void operator()(LDAPControl* control) const { ldap_control_free(control); }
};
using LdapControlHandle = std::unique_ptr<LDAPControl, LdapControlFreer>;

struct LdapControlsFreer {
    void operator()(LDAPControl** controls) const { ldap_controls_free(controls); }
};
using LdapControls = std::unique_ptr<LDAPControl*, LdapControlsFreer>;

struct Krb5ContextFreer {
    void operator()(krb5_context context) const { krb5_free_context(context); }
};
using Krb5Context = std::unique_ptr<std::remove_pointer_t<krb5_context>, Krb5ContextFreer>;

// The handles below are freed through the context that made them, which must outlive them.
struct Krb5CacheCloser {
    krb5_context context;
    void operator()(krb5_ccache cache) const { krb5_cc_close(context, cache); }
};
using Krb5Cache = std::unique_ptr<std::remove_pointer_t<krb5_ccache>, Krb5CacheCloser>;

struct Krb5PrincipalFreer {
    krb5_context context;
    void operator()(krb5_principal principal) const { krb5_free_principal(context, principal); }
};
using Krb5Principal = std::unique_ptr<std::remove_pointer_t<krb5_principal>, Krb5PrincipalFreer>;

struct Krb5NameFreer {
    krb5_context context;
    void operator()(char* name) const { krb5_free_unparsed_name(context, name); }
};
using Krb5Name = std::unique_ptr<char, Krb5NameFreer>;

struct Krb5RealmFreer {
    krb5_context context;
    void operator()(char* realm) const { krb5_free_default_realm(context, realm); }
};
using Krb5Realm = std::unique_ptr<char, Krb5RealmFreer>;

struct AddrInfoFreer {
    void operator()(addrinfo* list) const { freeaddrinfo(list); }
};
using AddrInfoList = std::unique_ptr<addrinfo, AddrInfoFreer>;

// A resolver state set up by res_ninit.
struct ResolverCloser {
    void operator()(res_state state) const { res_nclose(state); }
};
using ResolverState = std::unique_ptr<std::remove_pointer_t<res_state>, ResolverCloser>;

} // namespace lumeran::platform::linuxos
