#pragma once
#include <QByteArray>
#include <QString>
#include <functional>

class Settings;

// The parent's lock: a four-digit number a parent chooses, asked before
// the windows and keys that change how the program plays. Only a salted
// hash of it is kept, in one settings key; deleting that key (as the user,
// in a text editor) turns the lock off when the number is forgotten.
class ParentLock
{
public:
    // The settings key (in the file's [General] group, as "parentLock=").
    static constexpr const char *kKey = "parentLock";
    // Each check costs this many rounds of HMAC-SHA256: a tenth of a second
    // or so for the parent, and the 10,000 possible numbers hours of work
    // for whoever copies the settings file to try them all.
    static constexpr int kIterations = 120000;

    // salt: where a new number's salt comes from (16 random bytes); by
    // default the system's source of random bytes.
    explicit ParentLock(Settings &settings, std::function<QByteArray()> salt = {});

    bool on() const;
    // Exactly four digits 0 to 9.
    static bool isNumber(const QString &typed);
    // Sets the lock to this number; false (and nothing changed) unless it is one.
    bool set(const QString &number);
    void turnOff();
    // Whether `typed` is the number: always false while the lock is off.
    bool opens(const QString &typed) const;

    // What "Forgot it?" says: the key to delete and the file it is in.
    QString forgotText() const;

    // PBKDF2 with HMAC-SHA256 (RFC 8018), `length` bytes.
    static QByteArray pbkdf2(const QByteArray &password, const QByteArray &salt, int iterations, int length = 32);

private:
    Settings &m_settings;
    std::function<QByteArray()> m_salt;
};
