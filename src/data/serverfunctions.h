#pragma once

#include <QString>
#include <vector>

// What a till may do on a shop server only through its owner (see serversetup.h): functions
// that run with the rights of the role owning the tables, each doing one of the program's own
// operations whole. They are made with the tables (by whoever may) and called the same way
// whichever role owns the tables.
//
// - delete_sale_line(no, deleted_at, deleted_by): moves the line into deleted_sale_lines and
//   takes it off how its sale was paid (the account part first, then cash, then card; the
//   customer's balance with it); returns the line's barkod and adet, no row when the line was
//   not there.
// - password_settings(id): the cost and salt of the user's stored hash (Passwords::
//   hashWithSettings), NULL when none is stored (a plain value is never a password here).
// - password_matches(id, hash): whether the user's stored hash is `hash`.
// - add_user, change_user, remove_user: the users screen's writes, each taking first the acting
//   manager's id and the hash of their password; false when that is not a manager's password
//   (add_user takes anyone's while there are no users: the shop's first manager).
// - set_kdv_of_products, plan_kdv_change, remove_kdv_plan: the manager's writes of KDV rates,
//   taking the acting manager's id and hash first the same way.
// - add_campaign, remove_campaign: the manager's writes of campaigns, the same way.
struct ServerFunction {
    QString signature;   // name and argument types, as GRANT and to_regprocedure() take them
    QString definition;  // CREATE OR REPLACE FUNCTION, with %1 where the schema's name goes
    bool calledByTills = true;  // false: it serves only the other functions
};

const std::vector<ServerFunction> &serverFunctions();
