// Generating the self-signed certificate with OpenSSL.
#include "tools/kolve-demo-portal/SelfSignedCertificate.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <stdexcept>
#include <sys/stat.h>

namespace kolve {
namespace {

// Binds each OpenSSL free function at compile time, so the unique_ptr aliases below free their
// object when they leave scope, also when Require throws midway.
template <auto Free> struct Deleter {
    template <typename T> void operator()(T* p) const { Free(p); }
};
using Key = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY_free>>;
using Certificate = std::unique_ptr<X509, Deleter<X509_free>>;
using Extension = std::unique_ptr<X509_EXTENSION, Deleter<X509_EXTENSION_free>>;

void Require(bool ok, const char* what) {
    if (!ok)
        throw std::runtime_error(std::string("cannot make the certificate: ") + what);
}

// The context has no configuration database and uses `cert` as both issuer and subject, as a
// self-signed certificate needs. X509_add_ext adds a copy, so `ext` is freed here either way.
void AddExtension(X509* cert, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    Extension ext(X509V3_EXT_conf_nid(nullptr, &ctx, nid, value));
    Require(ext && X509_add_ext(cert, ext.get(), -1) == 1, "extension");
}

ASN1_TIME* SetTime(ASN1_TIME* field, std::chrono::system_clock::time_point time) {
    return ASN1_TIME_set(field, std::chrono::system_clock::to_time_t(time));
}

Certificate MakeCertificate(EVP_PKEY* key, const CertificateSubject& subject) {
    Certificate cert(X509_new());
    Require(cert != nullptr, "X509_new");
    // The value 2 means an X.509 v3 certificate, which the extensions added below need.
    X509_set_version(cert.get(), 2);
    // The serial is the current time in seconds, so two certificates made in the same second get
    // the same serial number.
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), static_cast<long>(time(nullptr)));
    Require(SetTime(X509_getm_notBefore(cert.get()), subject.notBefore) != nullptr &&
                SetTime(X509_getm_notAfter(cert.get()), subject.notAfter) != nullptr,
            "validity");
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>(subject.commonName.c_str()),
                               -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Kolve demo portal"), -1, -1,
                               0);
    // Issuer and subject are the same name, and X509_sign below signs with the certificate's own
    // key.
    X509_set_issuer_name(cert.get(), name);
    if (!subject.altNames.empty())
        AddExtension(cert.get(), NID_subject_alt_name, subject.altNames.c_str());
    AddExtension(cert.get(), NID_basic_constraints, "critical,CA:FALSE");
    AddExtension(cert.get(), NID_ext_key_usage, "serverAuth");
    Require(X509_sign(cert.get(), key, EVP_sha256()) > 0, "signing");
    return cert;
}

void WritePem(const std::filesystem::path& file, mode_t mode,
              const std::function<int(FILE*)>& write) {
    // The umask is narrowed only around fopen. For mode 0600 it is 0177, so fopen's 0666 becomes
    // 0600; for 0644 it is 0133, giving 0644.
    const mode_t old = umask(0777 & ~mode);
    FILE* f = std::fopen(file.c_str(), "wb");
    umask(old);
    Require(f != nullptr, "cannot create a file in the certificate folder");
    // The PEM writers return 1 on success. The file is closed before either result is checked, and
    // a failed fclose also fails, because buffered data is written out there.
    const bool ok = write(f) == 1;
    Require(std::fclose(f) == 0 && ok, "cannot write a file in the certificate folder");
}

} // namespace

CertificateFiles MakeSelfSignedCertificate(const std::filesystem::path& folder,
                                           const CertificateSubject& subject) {
    CertificateFiles files{folder / "cert.pem", folder / "key.pem"};
    std::filesystem::create_directories(folder);
    // The key and the certificate are made before anything is deleted, so a failure here leaves
    // the old files in place.
    Key key(EVP_EC_gen("P-256"));
    Require(key != nullptr, "key generation");
    const Certificate cert = MakeCertificate(key.get(), subject);
    // Removing the old files makes fopen create new ones with the narrowed mode; an existing file
    // would keep its previous permissions.
    for (const auto& file : {files.PrivateKey, files.Certificate})
        std::filesystem::remove(file);
    // The key is written before the certificate. If the run stops between the two,
    // EnsureSelfSignedCertificate finds cert.pem missing and makes both again.
    WritePem(files.PrivateKey, 0600, [&](FILE* f) {
        return PEM_write_PrivateKey(f, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    });
    WritePem(files.Certificate, 0644, [&](FILE* f) { return PEM_write_X509(f, cert.get()); });
    return files;
}

CertificateFiles EnsureSelfSignedCertificate(const std::filesystem::path& folder) {
    CertificateFiles files{folder / "cert.pem", folder / "key.pem"};
    // Only existence is checked, so an expired or damaged pair is reused as it is.
    if (std::filesystem::exists(files.Certificate) && std::filesystem::exists(files.PrivateKey))
        return files;
    const auto now = std::chrono::system_clock::now();
    // Starting validity an hour back lets a client whose clock is up to an hour behind still
    // accept the certificate.
    return MakeSelfSignedCertificate(folder, {"127.0.0.1", "IP:127.0.0.1,DNS:localhost",
                                              now - std::chrono::hours(1),
                                              now + std::chrono::days(10 * 365)});
}

} // namespace kolve
