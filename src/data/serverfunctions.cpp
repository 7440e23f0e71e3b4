/*
 * Builds the text of the PostgreSQL functions that delete a sale line, check a password and change
 * users, KDV rates, plans and campaigns with their owner's rights. made() pairs each function's
 * signature with its CREATE statement, and ownersFunction() wraps every body in the same owner and
 * search path settings. Inside the database the functions lean on each other: those that change
 * users, rates, plans or campaigns ask manager_proved first (add_user only once a user exists),
 * and that one asks password_matches. Nothing is run here: serverFunctions() hands out the list,
 * each statement still holding a %1 for the schema's name.
 */
#include "data/serverfunctions.h"

#include "data/records.h"

namespace {

// Every function runs as its owner with the system's own functions first, then the schema's
// tables, and the session's temporary tables last, so that nothing a till (or anyone who may
// create objects in the schema) makes for itself can stand in for one of them.
QString ownersFunction(const QString &head, const QString &body)
{
    // The three texts go in with one arg() call, so markers inside head or body are left alone,
    // and %2 turns into the %1 that the schema's name replaces later. A body must therefore have
    // its own %1 filled before it comes here, or the schema's name would land there too. The $fn$
    // quoting lets bodies use single quotes freely, but none may contain $fn$ itself. The name in
    // head has no schema, so the function is made in the session's current schema; that has to be
    // the schema put in the search path, or calls such as manager_proved won't be found.
    return QStringLiteral("CREATE OR REPLACE FUNCTION %1 SECURITY DEFINER"
                          " SET search_path = pg_catalog, %2, pg_temp AS $fn$ %3 $fn$")
        .arg(head, QStringLiteral("%1"), body);
}

// 'Yönetici' as an SQL literal.
QString managerRole()
{
    // Works on a copy, as replace() changes the string in place. Quotes inside the role are
    // doubled so that the literal can't end early: a role a'b would become 'a''b'. The result goes
    // straight into the bodies that compare yetki with the manager's role, so it must already
    // carry its outer quotes.
    QString quoted = roleManager;
    return u'\'' + quoted.replace(u'\'', QStringLiteral("''")) + u'\'';
}

// The signature and the head in each entry name the same function and must be changed together:
// the signature has the argument types alone, the head their names too. Order matters when the
// list is run from first to last: PostgreSQL checks the body of an SQL-language function as it is
// made, so password_matches stands before manager_proved, while plpgsql bodies look up the
// functions they call only when they run. CREATE OR REPLACE can be repeated, but PostgreSQL
// refuses it when the return type or a parameter's name has changed; such a function has to be
// dropped first.
std::vector<ServerFunction> made()
{
    return {
        {QStringLiteral("delete_sale_line(bigint, text, text)"),
         ownersFunction(
             QStringLiteral("delete_sale_line(p_no bigint, p_deleted_at text, p_deleted_by text)"
                            " RETURNS TABLE (line_barkod text, line_adet double precision)"
                            " LANGUAGE plpgsql"),
             // The line is taken by the statement that removes it: of two tills deleting one
             // line only one finds it. The payment row is locked before it is read, so that two
             // lines of one sale deleted at once take their turns. What the customer owes comes
             // off first, then the cash handed back, then the card refund.
             QStringLiteral(
                 "DECLARE line satislar%ROWTYPE; paid sale_payments%ROWTYPE; owed bigint;"
                 " off_account bigint; off_cash bigint; off_card bigint;"
                 " BEGIN"
                 " DELETE FROM satislar WHERE no = p_no RETURNING * INTO line;"
                 " IF NOT FOUND THEN RETURN; END IF;"
                 " INSERT INTO deleted_sale_lines (no, tarih, barkod, urun, adet, fiyat, alis, kar,"
                 " toplam, satis, deleted_at, deleted_by) VALUES (line.no, line.tarih,"
                 " line.barkod, line.urun, line.adet, line.fiyat, line.alis, line.kar,"
                 " line.toplam, line.satis, p_deleted_at, p_deleted_by);"
                 " SELECT * INTO paid FROM sale_payments WHERE sale_id ="
                 " (SELECT sale_id FROM sale_lines WHERE line_no = p_no) FOR UPDATE;"
                 " IF FOUND THEN"
                 " owed := round(coalesce(line.toplam, 0)::numeric, 2) * 100;"
                 " off_account := least(owed, coalesce(paid.account_kurus, 0));"
                 " off_cash := least(owed - off_account, coalesce(paid.cash_kurus, 0));"
                 " off_card := least(owed - off_account - off_cash, coalesce(paid.card_kurus, 0));"
                 " UPDATE sale_payments SET cash_kurus = coalesce(cash_kurus, 0) - off_cash,"
                 " card_kurus = coalesce(card_kurus, 0) - off_card,"
                 " account_kurus = coalesce(account_kurus, 0) - off_account"
                 " WHERE sale_id = paid.sale_id;"
                 " IF off_account <> 0 THEN UPDATE customers SET balance_kurus ="
                 " balance_kurus - off_account WHERE no = paid.customer_no; END IF;"
                 " END IF;"
                 " line_barkod := line.barkod; line_adet := line.adet; RETURN NEXT;"
                 " END"))},
        {QStringLiteral("password_settings(bigint)"),
         ownersFunction(QStringLiteral("password_settings(p_id bigint) RETURNS text"
                                       " LANGUAGE sql STABLE"),
                        QStringLiteral("SELECT substring(sifre from"
                                       " '^(\\$argon2id\\$[^$]+\\$[^$]+\\$[^$]+)\\$[^$]+$')"
                                       " FROM kullanici WHERE id = p_id"))},
        // The digests are compared, not the hashes: how long a comparison takes then tells
        // nothing of the stored hash.
        {QStringLiteral("password_matches(bigint, text)"),
         ownersFunction(QStringLiteral("password_matches(p_id bigint, p_hash text)"
                                       " RETURNS boolean LANGUAGE sql STABLE"),
                        QStringLiteral("SELECT coalesce((SELECT sifre LIKE '$argon2id$%'"
                                       " AND sha256(convert_to(sifre, 'UTF8'))"
                                       " = sha256(convert_to(p_hash, 'UTF8'))"
                                       " FROM kullanici WHERE id = p_id), false)"))},
        {QStringLiteral("manager_proved(bigint, text)"),
         ownersFunction(QStringLiteral("manager_proved(p_manager bigint, p_proof text)"
                                       " RETURNS boolean LANGUAGE sql STABLE"),
                        QStringLiteral("SELECT password_matches(p_manager, p_proof) AND EXISTS"
                                       " (SELECT 1 FROM kullanici WHERE id = p_manager"
                                       " AND yetki = %1)")
                            .arg(managerRole())),
         false},
        {QStringLiteral("add_user(bigint, text, text, text, text)"),
         ownersFunction(QStringLiteral("add_user(p_manager bigint, p_proof text, p_name text,"
                                       " p_hash text, p_role text) RETURNS boolean"
                                       " LANGUAGE plpgsql"),
                        QStringLiteral("BEGIN IF EXISTS (SELECT 1 FROM kullanici)"
                                       " AND NOT manager_proved(p_manager, p_proof) THEN"
                                       " RETURN false; END IF;"
                                       " INSERT INTO kullanici (personeladi, sifre, yetki)"
                                       " VALUES (p_name, p_hash, p_role); RETURN true; END"))},
        {QStringLiteral("change_user(bigint, text, bigint, text, text, text)"),
         ownersFunction(QStringLiteral("change_user(p_manager bigint, p_proof text, p_id bigint,"
                                       " p_name text, p_hash text, p_role text) RETURNS boolean"
                                       " LANGUAGE plpgsql"),
                        // Changes of users take their turns (the lock), so that two tills
                        // can never each make "the other" last manager a cashier.
                        QStringLiteral("BEGIN IF NOT manager_proved(p_manager, p_proof) THEN"
                                       " RETURN false; END IF;"
                                       " LOCK TABLE kullanici IN SHARE ROW EXCLUSIVE MODE;"
                                       " UPDATE kullanici SET personeladi = p_name,"
                                       " sifre = coalesce(p_hash, sifre), yetki = p_role"
                                       " WHERE id = p_id AND (p_role = %1"
                                       " OR yetki IS DISTINCT FROM %1 OR EXISTS (SELECT 1"
                                       " FROM kullanici k WHERE k.yetki = %1 AND k.id <> p_id));"
                                       " RETURN FOUND; END")
                            .arg(managerRole()))},
        // The rates of a list of products (keys as an array's text), set on the day given.
        {QStringLiteral("set_kdv_of_products(bigint, text, text, integer, text)"),
         ownersFunction(QStringLiteral("set_kdv_of_products(p_manager bigint, p_proof text,"
                                       " p_products text, p_rate integer, p_day text)"
                                       " RETURNS boolean LANGUAGE plpgsql"),
                        QStringLiteral("BEGIN IF NOT manager_proved(p_manager, p_proof) THEN"
                                       " RETURN false; END IF;"
                                       " INSERT INTO urun_kdv (urun_no, kdv, set_on)"
                                       " SELECT no, p_rate, p_day FROM urunler"
                                       " WHERE no = ANY (p_products::bigint[])"
                                       " ON CONFLICT (urun_no) DO UPDATE"
                                       " SET kdv = excluded.kdv, set_on = excluded.set_on;"
                                       " RETURN true; END"))},
        {QStringLiteral("plan_kdv_change(bigint, text, text, integer, integer)"),
         ownersFunction(QStringLiteral("plan_kdv_change(p_manager bigint, p_proof text,"
                                       " p_from text, p_from_rate integer, p_to_rate integer)"
                                       " RETURNS boolean LANGUAGE plpgsql"),
                        QStringLiteral("BEGIN IF NOT manager_proved(p_manager, p_proof) THEN"
                                       " RETURN false; END IF;"
                                       " INSERT INTO kdv_plans (from_day, from_rate, to_rate)"
                                       " VALUES (p_from, p_from_rate, p_to_rate);"
                                       " RETURN true; END"))},
        // Only a plan whose day is still to come.
        {QStringLiteral("remove_kdv_plan(bigint, text, bigint, text)"),
         ownersFunction(QStringLiteral("remove_kdv_plan(p_manager bigint, p_proof text,"
                                       " p_no bigint, p_today text)"
                                       " RETURNS boolean LANGUAGE plpgsql"),
                        QStringLiteral("BEGIN IF NOT manager_proved(p_manager, p_proof) THEN"
                                       " RETURN false; END IF;"
                                       " DELETE FROM kdv_plans WHERE no = p_no"
                                       " AND from_day > p_today; RETURN FOUND; END"))},
        // A campaign with its products, given as JSON lists of texts (no text can break out
        // of one), in the order given.
        {QStringLiteral("add_campaign(bigint, text, text, text, text, text, text, text, text,"
                        " integer, bigint, integer, integer, text, text)"),
         ownersFunction(QStringLiteral("add_campaign(p_manager bigint, p_proof text, p_name text,"
                                       " p_kind text, p_first text, p_last text, p_from text,"
                                       " p_to text, p_weekdays text, p_percent integer,"
                                       " p_amount bigint, p_count integer, p_pay integer,"
                                       " p_barcodes text, p_groups text)"
                                       " RETURNS boolean LANGUAGE plpgsql"),
                        QStringLiteral("DECLARE made bigint; nbarcodes integer;"
                                       " BEGIN IF NOT manager_proved(p_manager, p_proof) THEN"
                                       " RETURN false; END IF;"
                                       " INSERT INTO campaigns (name, kind, first_day, last_day,"
                                       " from_time, to_time, weekdays, percent, amount_kurus,"
                                       " item_count, pay_count) VALUES (p_name, p_kind, p_first,"
                                       " p_last, p_from, p_to, p_weekdays, p_percent, p_amount,"
                                       " p_count, p_pay) RETURNING no INTO made;"
                                       " nbarcodes := json_array_length(p_barcodes::json);"
                                       " INSERT INTO campaign_items (campaign_no, line, barkod)"
                                       " SELECT made, n, value FROM json_array_elements_text("
                                       "p_barcodes::json) WITH ORDINALITY AS t(value, n);"
                                       " INSERT INTO campaign_items (campaign_no, line, grup)"
                                       " SELECT made, nbarcodes + n, value FROM"
                                       " json_array_elements_text(p_groups::json)"
                                       " WITH ORDINALITY AS t(value, n);"
                                       " RETURN true; END"))},
        {QStringLiteral("remove_campaign(bigint, text, bigint)"),
         ownersFunction(QStringLiteral("remove_campaign(p_manager bigint, p_proof text,"
                                       " p_no bigint) RETURNS boolean LANGUAGE plpgsql"),
                        QStringLiteral("DECLARE found_it boolean;"
                                       " BEGIN IF NOT manager_proved(p_manager, p_proof) THEN"
                                       " RETURN false; END IF;"
                                       " DELETE FROM campaigns WHERE no = p_no;"
                                       " found_it := FOUND;"
                                       " DELETE FROM campaign_items WHERE campaign_no = p_no;"
                                       " RETURN found_it; END"))},
        {QStringLiteral("remove_user(bigint, text, bigint)"),
         ownersFunction(QStringLiteral("remove_user(p_manager bigint, p_proof text, p_id bigint)"
                                       " RETURNS boolean LANGUAGE plpgsql"),
                        // A user already gone counts as deleted; the last manager stays.
                        QStringLiteral("BEGIN IF NOT manager_proved(p_manager, p_proof) THEN"
                                       " RETURN false; END IF;"
                                       " LOCK TABLE kullanici IN SHARE ROW EXCLUSIVE MODE;"
                                       " DELETE FROM kullanici WHERE id = p_id"
                                       " AND (yetki IS DISTINCT FROM %1 OR EXISTS (SELECT 1"
                                       " FROM kullanici k WHERE k.yetki = %1 AND k.id <> p_id));"
                                       " RETURN FOUND OR NOT EXISTS (SELECT 1 FROM kullanici"
                                       " WHERE id = p_id); END")
                            .arg(managerRole()))},
    };
}

}  // namespace

// Gives the same list on every call, with the statements not yet ready to run: the caller puts the
// schema's name in place of %1, which arg() does on a copy, leaving the list as it is. The other
// percent signs, as in satislar%ROWTYPE or the LIKE pattern, have no digit after them and so are
// not taken for markers.
const std::vector<ServerFunction> &serverFunctions()
{
    // Built on the first call and kept until the program ends. The language makes this
    // initialisation happen once even if two threads arrive together, and made() reads roleManager
    // only then, not while the program's globals are still being set up, unless one of them calls
    // this function.
    static const std::vector<ServerFunction> functions = made();
    // Returned by reference without copying the texts; the reference stays good after the call
    // because the list is static, and const keeps callers from changing what the others get.
    return functions;
}
