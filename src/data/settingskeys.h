#pragma once

#include <QList>
#include <QString>

// One key of section "ayar" in Tavo.dll. `fallback` is what a missing or empty value stands for;
// for most keys that is the empty text itself ("nothing stored").
struct SettingKey {
    QString name;
    QString fallback;
};

// Every key the program reads or writes, named once. Call sites use these, never a spelled name.
namespace SettingKeys {
extern const SettingKey tema;               // stored preset theme "0".."4"
extern const SettingKey temaac;             // "1": presets ask before they are applied
extern const SettingKey sonrenk;            // custom total colour set applied last "0".."2"
extern const SettingKey kayitgetir1;        // saved colour slot loaded last "0".."2"
extern const SettingKey kaydedilenigetir;   // slot loaded last, counted from 0
extern const SettingKey temakaydetme1;      // "True": custom total colours are not saved
extern const SettingKey toplamtemadegisken; // saving of custom total colours "0"/"1"
extern const SettingKey sifresor1;          // "1": product changes do not ask the manager password
extern const SettingKey sifresor1k;         // the same for user changes
extern const SettingKey ekledznlsil;        // product action waiting for the password gate
extern const SettingKey ekledznlsilk;       // user action waiting for the password gate
extern const SettingKey websitesi;          // the vendor's web page opened from the main menu
extern const SettingKey veritabani;         // the engine: "SQLite" (kelo.db) or "PostgreSQL"
extern const SettingKey sunucu;             // PostgreSQL: libpq connection string, no password
extern const SettingKey dukkanadi;          // the shop's name, at the foot of printed reports
extern const SettingKey odemefisi;          // "0": card and account sales print no receipt
extern const SettingKey fisyazici;          // "escpos": receipts go raw to an ESC/POS printer
extern const SettingKey fisaygiti;          // the ESC/POS printer: device, seri:PORT or cups:QUEUE
extern const SettingKey fisgenisligi;       // its characters per line: 32, 42 or 48
extern const SettingKey cekmece;            // the drawer's pin on the printer: "2", "5"; "0": none
extern const SettingKey cekmecesuresi;      // the drawer pulse in milliseconds
extern const SettingKey musteriekrani;      // the customer display: seri:PORT or a device
extern const SettingKey kdvorani;           // the KDV rate of a new product, whole percent
extern const SettingKey faturalimiti;       // a sale of this total (lira) or more needs an invoice
extern const SettingKey malideger;          // the receipt's last line: not a fiscal receipt
extern const SettingKey kasiyeriade;        // "1": a cashier may make returns without a manager

SettingKey hizliurun(int button);     // caption of quick button 0..7
SettingKey hizlibarkod(int button);   // barcode sold by quick button 0..7
SettingKey toplamtema(int colour);    // custom total colours 1..5
SettingKey toplamtemakyt(int colour); // two saved slots of five colours, 1..10

// Every key, the numbered families expanded, in the order of the list above.
QList<SettingKey> all();
}  // namespace SettingKeys
