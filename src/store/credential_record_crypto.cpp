// Per-record encryption: each record's texts are encrypted under a row key that Argon2 derives
// from the store's record key and the salt kept on the record's row.
#include "store/credential.h"

#include "store/password.h"
#include "store/stopwatch.h"

namespace ostrelle {

namespace {
// Only exactly -1 stands for a stored cost: any other value, 0 included, goes to Argon2 as it
// is (and is rejected there when it is unsafe).
constexpr qint64 storedCost = -1;

struct TwoTexts {
    double milliseconds = 0;
    QByteArray first;
    QByteArray second;
};

// Derives the row key and encrypts or decrypts `text` and, when not empty, `text2` under it. The
// time covers the derivation and the first text only.
TwoTexts underRowKey(QByteArrayView password, const QByteArray &salt, qint64 calcCost, qint64 memoryCost,
                     const QByteArray &text, const QByteArray &text2, bool encrypt, DerivationMemory &memory)
{
    const auto cipher = [encrypt](const QByteArray &input, QByteArrayView key) {
        return encrypt ? Credential::aes_encrypt(input, key) : Credential::aes_decrypt(input, key);
    };
    TwoTexts result;
    QElapsedTimer timer;
    timer.start();
    const SecretBytes rowKey = Credential::argon2_generate(password, salt, calcCost, memoryCost, memory).hash;
    result.first = cipher(text, rowKey);
    result.milliseconds = elapsedMilliseconds(timer);
    if (!text2.isEmpty())
        result.second = cipher(text2, rowKey);
    return result;
}
} // namespace

RecordCipherTexts Credential::argon_encrypt_record(const QByteArray &text, QByteArrayView password,
                                                   const QByteArray &salt, qint64 calcCost,
                                                   qint64 memoryCost, const QByteArray &text2) const
{
    TwoTexts texts = underRowKey(rowPassword(password), salt, rowCalcCost(calcCost), rowMemoryCost(memoryCost),
                                 text, text2, true, m_derivationMemory);
    return {texts.milliseconds, std::move(texts.second), std::move(texts.first)};
}

RecordPlainTexts Credential::argon_decrypt_record(const QByteArray &text, QByteArrayView password,
                                                  const QByteArray &salt, qint64 calcCost,
                                                  qint64 memoryCost, const QByteArray &text2) const
{
    TwoTexts texts = underRowKey(rowPassword(password), salt, rowCalcCost(calcCost), rowMemoryCost(memoryCost),
                                 text, text2, false, m_derivationMemory);
    return {texts.milliseconds, std::move(texts.first), std::move(texts.second)};
}

QString Credential::argon_random_salt()
{
    return Password().generate_password(150, 0, false, true, true, true, true);
}

QByteArrayView Credential::rowPassword(QByteArrayView password) const
{
    return password.isEmpty() ? QByteArrayView(local_db_record_encryption_key) : password;
}

qint64 Credential::rowCalcCost(qint64 calcCost) const
{
    return calcCost == storedCost ? argon_record_calc_cost : calcCost;
}

qint64 Credential::rowMemoryCost(qint64 memoryCost) const
{
    return memoryCost == storedCost ? argon_mem_costs : memoryCost;
}

} // namespace ostrelle
