#pragma once
// Feed problems for the solver's tests and benchmark: a plain description,
// its loading into the problem model as number texts, a seeded generator of
// realistic problems, and an independent solve of the same linear program by
// GLPK (read from the model's texts, not from the engine).
#include <glpk.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "foundation/numbers.h"
#include "foundation/problem_model.h"

namespace tarvo::test {

using Opt = std::optional<double>;

struct FeedIngredient {
    std::string name;
    Opt price;  // nullopt: blank price
    Opt fixed, lower, upper;  // percent
    bool inStock = true;
};
struct FeedNutrient {
    std::string name;
    Opt fixed, lower, upper;
};
struct FeedRatio {
    std::string numerator, denominator;
    Opt fixed, lower, upper;
};
struct FeedGroup {
    std::string name;
    Opt fixed, lower, upper;  // percent
    std::vector<int> members;  // 0-based ingredient positions
};
struct FeedCombination {
    std::string name;
    Opt fixed, lower, upper;  // percent
    int first = 0, second = 0;  // 0-based ingredient positions
    double level1 = 30, level2 = 70;
};
struct FeedProblem {
    std::vector<FeedIngredient> ingredients;
    std::vector<FeedNutrient> nutrients;
    std::vector<std::vector<double>> contents;  // [nutrient][ingredient]
    std::vector<FeedRatio> ratios;
    std::vector<FeedGroup> groups;
    std::vector<FeedCombination> combinations;
    // Decimals of the contents and nutrient limits as typed (the tables keep
    // 4; a ration of trace contents is typed with more).
    int decimals = 4;
};

inline std::string padName(const std::string& s, std::size_t width) {
    return s.size() >= width ? s : s + std::string(width - s.size(), ' ');
}
inline std::string cellText(const Opt& v, int decimals) { return v ? numberText(*v, decimals) : blankNumberText(); }

// Loads the problem into the program-wide model as the problem-file reader
// would leave it.
inline void loadIntoModel(const FeedProblem& p) {
    resetProblemModel();
    ProblemModel& m = model();
    m.GAYM.make();
    m.GAYMNAMES.make();
    m.GAYMSTOK.make();
    long code = 1;
    for (const auto& ing : p.ingredients) {
        ModelRow r(kYmCells);
        r.code = code++;
        r.cell(2) = padName(ing.name, 30);
        r.cell(3) = cellText(ing.price, 3);
        r.cell(4) = cellText(ing.fixed, 3);
        r.cell(5) = cellText(ing.lower, 3);
        r.cell(6) = cellText(ing.upper, 3);
        m.GAYM.make().push_back(r);
        m.GAYMNAMES.make().push_back(ing.name);
        m.GAYMSTOK.make().push_back(ing.inStock);
    }
    m.GABM.make();
    m.GABMNAMES.make();
    m.GABMUNITS.make();
    m.GAAMAT.make();
    for (std::size_t i = 0; i < p.nutrients.size(); ++i) {
        const auto& nut = p.nutrients[i];
        ModelRow r(kBmCells);
        r.code = static_cast<long>(i + 1);
        r.cell(2) = padName(nut.name, 15);
        r.cell(3) = padName("%", 11);
        r.cell(4) = cellText(nut.fixed, p.decimals);
        r.cell(5) = cellText(nut.lower, p.decimals);
        r.cell(6) = cellText(nut.upper, p.decimals);
        m.GABM.make().push_back(r);
        m.GABMNAMES.make().push_back(nut.name);
        m.GABMUNITS.make().push_back("%");
        TextRow row;
        for (double c : p.contents[i]) row.push_back(numberText(c, p.decimals));
        m.GAAMAT.make().push_back(row);
    }
    for (std::size_t i = 0; i < p.ratios.size(); ++i) {
        const auto& q = p.ratios[i];
        ModelRow r(kBmoCells);
        r.code = static_cast<long>(i + 1);
        r.cell(2) = padName(q.numerator, 15);
        r.cell(3) = padName(q.denominator, 15);
        r.cell(4) = cellText(q.fixed, 4);
        r.cell(5) = cellText(q.lower, 4);
        r.cell(6) = cellText(q.upper, 4);
        m.GABMO.make().push_back(r);
    }
    for (std::size_t g = 0; g < p.groups.size(); ++g) {
        const auto& grp = p.groups[g];
        ModelRow r(kYmgCells);
        r.code = static_cast<long>(g + 1);
        r.cell(2) = padName(grp.name, 25);
        r.cell(3) = cellText(grp.fixed, 3);
        r.cell(4) = cellText(grp.lower, 3);
        r.cell(5) = cellText(grp.upper, 3);
        m.GAYMG.make().push_back(r);
        m.GAYMGNAMES.make().push_back(grp.name);
        TextRow row(p.ingredients.size(), "0.0000");
        for (int j : grp.members) row[static_cast<std::size_t>(j)] = "1.0000";
        m.GAYMGMAT.make().push_back(row);
    }
    for (std::size_t c = 0; c < p.combinations.size(); ++c) {
        const auto& k = p.combinations[c];
        ModelRow r(kYmkCells);
        r.code = static_cast<long>(c + 1);
        r.cell(2) = padName(k.name, 25);
        r.cell(3) = cellText(k.fixed, 3);
        r.cell(4) = cellText(k.lower, 3);
        r.cell(5) = cellText(k.upper, 3);
        m.GAYMK.make().push_back(r);
        m.GAYMKNAMES.make().push_back(k.name);
        YKKAYDET(static_cast<int>(c + 1), p.ingredients[static_cast<std::size_t>(k.first)].name,
                 p.ingredients[static_cast<std::size_t>(k.second)].name, numberText(k.level1, 3),
                 numberText(k.level2, 3));
    }
    m.GLYMKMATCHANGED = false;
}

// ---------------------------------------------------------------------------
// Seeded generator.

struct GeneratorOptions {
    int ingredients = 12;
    int nutrients = 8;
    int ratios = 1;
    int groups = 1;
    int combinations = 1;
    int fixedIngredients = 1;
    bool negativeNutrient = true;  // an ion-balance-like nutrient with a negative lower limit
    double infeasibleChance = 0.1;
};

// The same ration with every nutrient row but the weight, and its limits,
// multiplied by 1e-4 and typed with 8 decimals: trace contents (a ratio of
// two nutrients keeps its value).
inline FeedProblem traceContents(FeedProblem p) {
    p.decimals = 8;
    for (std::size_t i = 1; i < p.nutrients.size(); ++i) {
        for (double& c : p.contents[i]) c *= 1e-4;
        for (Opt* v : {&p.nutrients[i].fixed, &p.nutrients[i].lower, &p.nutrients[i].upper}) {
            if (*v) **v *= 1e-4;
        }
    }
    return p;
}

// The limits of the ratio numerator/denominator around `ratio`, its value in
// a reference mix: a range, a minimum or a maximum, typed to 4 decimals.
inline FeedRatio ratioRangeAround(std::mt19937_64& rng, std::string numerator, std::string denominator, double ratio) {
    auto uni = [&rng](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
    auto chance = [&](double p) { return uni(0.0, 1.0) < p; };
    const auto r4 = [](double v) { return MROUND(v, 4); };
    FeedRatio q{std::move(numerator), std::move(denominator), {}, {}, {}};
    if (chance(0.5)) {
        q.lower = r4(ratio * uni(0.8, 1.0));
        q.upper = r4(ratio * uni(1.0, 1.2) + 0.0001);
    } else if (chance(0.5)) {
        q.lower = r4(ratio * uni(0.7, 1.0));
    } else {
        q.upper = r4(ratio * uni(1.0, 1.3) + 0.0001);
    }
    return q;
}

// A group of about three in ten of the ingredients, limited (in percent, 3
// decimals) around its share of the reference mix x0 (fractions): a
// maximum, a minimum, a range, or now and then no limit.
inline FeedGroup groupAround(std::mt19937_64& rng, std::string name, const std::vector<double>& x0) {
    auto uni = [&rng](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
    auto chance = [&](double p) { return uni(0.0, 1.0) < p; };
    auto pick = [&rng](int n) { return static_cast<int>(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
    const auto r3 = [](double v) { return MROUND(v, 3); };
    const int n = static_cast<int>(x0.size());
    FeedGroup grp;
    grp.name = std::move(name);
    double share = 0.0;
    for (int j = 0; j < n; ++j) {
        if (chance(0.3)) {
            grp.members.push_back(j);
            share += x0[static_cast<std::size_t>(j)] * 100.0;
        }
    }
    if (grp.members.empty()) grp.members.push_back(pick(n)), share = x0[static_cast<std::size_t>(grp.members[0])] * 100.0;
    const double kind = uni(0.0, 1.0);
    if (kind < 0.4) grp.upper = r3(share + uni(0.5, 10.0));
    else if (kind < 0.7) grp.lower = r3(std::max(0.0, share - uni(0.5, 10.0)));
    else if (kind < 0.9) {
        grp.lower = r3(std::max(0.0, share - uni(0.5, 5.0)));
        grp.upper = r3(share + uni(0.5, 5.0));
    }
    return grp;
}

inline FeedProblem generateFeedProblem(std::uint64_t seed, const GeneratorOptions& o) {
    std::mt19937_64 rng(seed);
    auto uni = [&rng](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
    auto chance = [&](double p) { return uni(0.0, 1.0) < p; };
    auto pick = [&rng](int n) { return static_cast<int>(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
    const auto r3 = [](double v) { return MROUND(v, 3); };
    const auto r4 = [](double v) { return MROUND(v, 4); };

    FeedProblem p;
    const int n = o.ingredients;
    for (int j = 0; j < n; ++j) {
        FeedIngredient ing;
        ing.name = "ING" + std::to_string(j + 1);
        ing.price = r3(uni(0.05, 2.0));
        if (chance(0.03)) ing.price.reset();
        if (chance(0.03)) ing.inStock = false;
        p.ingredients.push_back(ing);
    }
    // A reference mix the limits are drawn around; combinations hold their
    // ratio in it, so most problems are feasible.
    std::vector<double> x0(static_cast<std::size_t>(n));
    for (auto& v : x0) v = uni(0.0, 1.0) < 0.35 ? 0.0 : uni(0.1, 1.0);
    for (int j = 0; j < n; ++j) {
        if (!p.ingredients[static_cast<std::size_t>(j)].price || !p.ingredients[static_cast<std::size_t>(j)].inStock) x0[static_cast<std::size_t>(j)] = 0.0;
    }
    std::vector<char> inCombination(static_cast<std::size_t>(n), 0);
    for (int c = 0; c < o.combinations && n >= 4; ++c) {
        int a = pick(n), b = pick(n);
        if (a == b || inCombination[static_cast<std::size_t>(a)] || inCombination[static_cast<std::size_t>(b)]) continue;
        if (!p.ingredients[static_cast<std::size_t>(a)].price || !p.ingredients[static_cast<std::size_t>(b)].price) continue;
        if (!p.ingredients[static_cast<std::size_t>(a)].inStock || !p.ingredients[static_cast<std::size_t>(b)].inStock) continue;
        inCombination[static_cast<std::size_t>(a)] = inCombination[static_cast<std::size_t>(b)] = 1;
        FeedCombination k;
        k.name = "KOMB" + std::to_string(c + 1);
        k.first = a;
        k.second = b;
        k.level1 = static_cast<double>(10 * (1 + pick(9)));
        k.level2 = 100.0 - k.level1;
        if (x0[static_cast<std::size_t>(a)] == 0.0) x0[static_cast<std::size_t>(a)] = uni(0.1, 1.0);
        x0[static_cast<std::size_t>(b)] = x0[static_cast<std::size_t>(a)] * k.level2 / k.level1;
        p.combinations.push_back(k);
    }
    double sum = 0.0;
    for (double v : x0) sum += v;
    if (sum == 0.0) {
        for (int j = 0; j < n; ++j) {
            if (p.ingredients[static_cast<std::size_t>(j)].price && p.ingredients[static_cast<std::size_t>(j)].inStock) {
                x0[static_cast<std::size_t>(j)] = 1.0;
                sum = 1.0;
                break;
            }
        }
    }
    if (sum > 0.0) {
        for (double& v : x0) v /= sum;
    }
    auto mixValue = [&](const std::vector<double>& row) {
        double s = 0.0;
        for (int j = 0; j < n; ++j) s += row[static_cast<std::size_t>(j)] * x0[static_cast<std::size_t>(j)];
        return s;
    };

    // WEIGHT and DM, then nutrients.
    p.nutrients.push_back({"WEIGHT", 1.0, {}, {}});
    p.contents.push_back(std::vector<double>(static_cast<std::size_t>(n), 1.0));
    {
        std::vector<double> dm(static_cast<std::size_t>(n));
        for (auto& v : dm) v = r4(uni(84.0, 92.0));
        FeedNutrient nut{"DM", {}, {}, {}};
        const double v = mixValue(dm);
        if (chance(0.5)) nut.lower = r4(v - uni(0.0, 1.0));
        p.nutrients.push_back(nut);
        p.contents.push_back(dm);
    }
    for (int i = 2; i < o.nutrients; ++i) {
        const bool ion = o.negativeNutrient && i == 2;
        std::vector<double> c(static_cast<std::size_t>(n));
        const double scale = ion ? 0.0 : (chance(0.2) ? uni(1000.0, 3500.0) : uni(0.1, 40.0));
        for (auto& v : c) {
            if (ion) v = r4(uni(-60.0, 40.0));
            else v = chance(0.2) ? 0.0 : r4(scale * uni(0.1, 1.5));
        }
        FeedNutrient nut{ion ? "DCAB" : "BM" + std::to_string(i + 1), {}, {}, {}};
        const double v = mixValue(c);
        const double spread = std::max(std::fabs(v), 1.0);
        const double kind = uni(0.0, 1.0);
        if (ion) {
            nut.lower = r4(v - uni(0.05, 0.5) * spread);
            if (nut.lower && *nut.lower >= 0.0) nut.lower = r4(-uni(1.0, 30.0));
            if (*nut.lower > v) nut.lower = r4(v - 1.0);
        } else if (kind < 0.35) {
            nut.lower = r4(v - uni(0.0, 0.2) * spread);
        } else if (kind < 0.6) {
            nut.upper = r4(v + uni(0.0, 0.2) * spread);
        } else if (kind < 0.85) {
            nut.lower = r4(v - uni(0.0, 0.1) * spread);
            nut.upper = r4(v + uni(0.0, 0.1) * spread);
        }  // else no limit
        if (nut.lower && *nut.lower < 0.0 && !ion) nut.lower = 0.0;
        p.nutrients.push_back(nut);
        p.contents.push_back(c);
    }
    // Ratios between limited-content nutrients.
    for (int r = 0; r < o.ratios && o.nutrients > 4; ++r) {
        const int t = 3 + pick(o.nutrients - 3), z = 3 + pick(o.nutrients - 3);
        if (t == z) continue;
        const double a = mixValue(p.contents[static_cast<std::size_t>(t)]);
        const double b = mixValue(p.contents[static_cast<std::size_t>(z)]);
        if (b <= 1e-6) continue;
        p.ratios.push_back(ratioRangeAround(rng, p.nutrients[static_cast<std::size_t>(t)].name,
                                            p.nutrients[static_cast<std::size_t>(z)].name, a / b));
    }
    for (int g = 0; g < o.groups; ++g) p.groups.push_back(groupAround(rng, "GRUP" + std::to_string(g + 1), x0));
    for (auto& k : p.combinations) {
        const double share = (x0[static_cast<std::size_t>(k.first)] + x0[static_cast<std::size_t>(k.second)]) * 100.0;
        const double kind = uni(0.0, 1.0);
        if (kind < 0.4) k.upper = r3(share + uni(1.0, 10.0));
        else if (kind < 0.7) k.lower = r3(std::max(0.0, share - uni(1.0, 10.0)));
    }
    // Ingredient limits around the reference mix.
    int fixedLeft = o.fixedIngredients;
    for (int j = 0; j < n; ++j) {
        auto& ing = p.ingredients[static_cast<std::size_t>(j)];
        const double s = x0[static_cast<std::size_t>(j)] * 100.0;
        if (fixedLeft > 0 && s > 0.5 && !inCombination[static_cast<std::size_t>(j)]) {
            ing.fixed = r3(s);
            --fixedLeft;
            continue;
        }
        const double kind = uni(0.0, 1.0);
        if (kind < 0.25) ing.upper = r3(s + uni(1.0, 20.0));
        else if (kind < 0.35) ing.lower = r3(std::max(0.0, s - uni(0.5, 3.0)));
        else if (kind < 0.45) {
            ing.lower = r3(std::max(0.0, s - uni(0.5, 3.0)));
            ing.upper = r3(s + uni(0.5, 10.0));
        }
    }
    if (chance(o.infeasibleChance) && p.nutrients.size() > 3) {
        // A lower limit no mix can reach.
        auto& nut = p.nutrients[3];
        double most = 0.0;
        for (double c : p.contents[3]) most = std::max(most, c);
        nut.fixed.reset();
        nut.upper.reset();
        nut.lower = r4(most * 1.1 + 1.0);
    }
    return p;
}

// ---------------------------------------------------------------------------
// GLPK oracle over the model's texts.

struct GlpkOutcome {
    int status = 0;  // GLP_OPT, GLP_NOFEAS, GLP_UNBND, ...
    double cost = 0.0;
    std::vector<double> shares;  // fraction per GAYM row
};

inline Opt modelCell(const ModelRow& r, int n) {
    if (r.cellCount() < n || isBlankText(r.cell(n))) return std::nullopt;
    return numberTextValue(r.cell(n));
}

// Builds the least-cost linear program of the model into a new GLPK problem.
// Columns follow GAYM; an ingredient without a price or out of stock is held
// at 0. Shares are fractions; percent limits are divided by 100. Each row is
// named after its item: the nutrient, "numerator/denominator" of a ratio
// (whose range is two rows), the group, the combination (its binding row
// with "_Kmb." after the name).
inline glp_prob* glpkProblemFromModel() {
    const ProblemModel& m = model();
    glp_prob* lp = glp_create_prob();
    glp_set_obj_dir(lp, GLP_MIN);
    const int n = static_cast<int>(m.GAYM.size());
    glp_add_cols(lp, n);
    for (int j = 0; j < n; ++j) {
        const ModelRow& r = m.GAYM[static_cast<std::size_t>(j)];
        const Opt price = modelCell(r, 3);
        const bool used = price && (!m.GAYMSTOK.present() || m.GAYMSTOK[static_cast<std::size_t>(j)]);
        glp_set_obj_coef(lp, j + 1, used ? *price : 0.0);
        Opt f = modelCell(r, 4), lo = modelCell(r, 5), up = modelCell(r, 6);
        if (!used) glp_set_col_bnds(lp, j + 1, GLP_FX, 0.0, 0.0);
        else if (f) glp_set_col_bnds(lp, j + 1, GLP_FX, *f / 100, *f / 100);
        else {
            const double l = lo ? *lo / 100 : 0.0;
            if (up) glp_set_col_bnds(lp, j + 1, l == *up / 100 ? GLP_FX : GLP_DB, l, *up / 100);
            else glp_set_col_bnds(lp, j + 1, GLP_LO, l, 0.0);
        }
    }
    auto addRow = [&](const std::string& name, const std::vector<double>& coef, Opt f, Opt lo, Opt up) {
        if (f) lo = up = f;
        if (!lo && !up) return;
        const int row = glp_add_rows(lp, 1);
        glp_set_row_name(lp, row, name.c_str());
        if (lo && up) glp_set_row_bnds(lp, row, *lo == *up ? GLP_FX : GLP_DB, *lo, *up);
        else if (lo) glp_set_row_bnds(lp, row, GLP_LO, *lo, 0.0);
        else glp_set_row_bnds(lp, row, GLP_UP, 0.0, *up);
        std::vector<int> ind(1, 0);
        std::vector<double> val(1, 0.0);
        for (int j = 0; j < n; ++j) {
            if (coef[static_cast<std::size_t>(j)] != 0.0) {
                ind.push_back(j + 1);
                val.push_back(coef[static_cast<std::size_t>(j)]);
            }
        }
        glp_set_mat_row(lp, row, static_cast<int>(ind.size()) - 1, ind.data(), val.data());
    };
    auto contents = [&](std::size_t i) {
        std::vector<double> c(static_cast<std::size_t>(n), 0.0);
        for (int j = 0; j < n; ++j) c[static_cast<std::size_t>(j)] = numberTextValue(m.GAAMAT[i][static_cast<std::size_t>(j)]);
        return c;
    };
    for (std::size_t i = 0; i < m.GABM.size(); ++i) {
        const ModelRow& r = m.GABM[i];
        addRow(m.GABMNAMES[i], contents(i), modelCell(r, 4), modelCell(r, 5), modelCell(r, 6));
    }
    for (const ModelRow& r : m.GABMO) {
        const auto& names = m.GABMNAMES.get();
        const auto t = std::find(names.begin(), names.end(), trimBlanks(r.cell(2)));
        const auto z = std::find(names.begin(), names.end(), trimBlanks(r.cell(3)));
        if (t == names.end() || z == names.end()) continue;
        const auto a = contents(static_cast<std::size_t>(t - names.begin()));
        const auto b = contents(static_cast<std::size_t>(z - names.begin()));
        Opt f = modelCell(r, 4), lo = modelCell(r, 5), up = modelCell(r, 6);
        if (f) lo = up = std::nullopt;
        for (const Opt& v : {f, lo, up}) {
            if (!v) continue;
            std::vector<double> c(static_cast<std::size_t>(n));
            for (int j = 0; j < n; ++j) c[static_cast<std::size_t>(j)] = a[static_cast<std::size_t>(j)] - *v * b[static_cast<std::size_t>(j)];
            const std::string name = trimBlanks(r.cell(2)) + "/" + trimBlanks(r.cell(3));
            if (v == f) addRow(name, c, 0.0, {}, {});
            else if (v == lo) addRow(name, c, {}, 0.0, {});
            else addRow(name, c, {}, {}, 0.0);
        }
    }
    auto pct = [](Opt v) { return v ? Opt(*v / 100) : Opt(); };
    for (std::size_t g = 0; g < m.GAYMG.size(); ++g) {
        std::vector<double> c(static_cast<std::size_t>(n), 0.0);
        for (int j = 0; j < n; ++j) c[static_cast<std::size_t>(j)] = numberTextValue(m.GAYMGMAT[g][static_cast<std::size_t>(j)]);
        const ModelRow& r = m.GAYMG[g];
        addRow(m.GAYMGNAMES[g], c, pct(modelCell(r, 3)), pct(modelCell(r, 4)), pct(modelCell(r, 5)));
    }
    for (std::size_t k = 0; k < m.GAYMK.size(); ++k) {
        std::vector<double> c(static_cast<std::size_t>(n), 0.0), member(static_cast<std::size_t>(n), 0.0);
        for (int j = 0; j < n; ++j) {
            c[static_cast<std::size_t>(j)] = numberTextValue(m.GAYMKMAT[k][static_cast<std::size_t>(j)]);
            member[static_cast<std::size_t>(j)] = c[static_cast<std::size_t>(j)] != 0.0 ? 1.0 : 0.0;
        }
        addRow(m.GAYMKNAMES[k] + "_Kmb.", c, 0.0, {}, {});
        const ModelRow& r = m.GAYMK[k];
        addRow(m.GAYMKNAMES[k], member, pct(modelCell(r, 3)), pct(modelCell(r, 4)), pct(modelCell(r, 5)));
    }
    return lp;
}

// What a GLPK solve that returned `rc` left in the problem.
inline GlpkOutcome glpkOutcomeOf(glp_prob* lp, int rc) {
    GlpkOutcome out;
    if (rc != 0) {
        out.status = -1;
        return out;
    }
    out.status = glp_get_status(lp);
    out.cost = glp_get_obj_val(lp);
    for (int j = 1; j <= glp_get_num_cols(lp); ++j) out.shares.push_back(glp_get_col_prim(lp, j));
    return out;
}

// From GLPK's standard basis, in floating point or, with `exact`, in
// rational arithmetic (exact verdicts on degenerate rations).
inline GlpkOutcome glpkSolve(glp_prob* lp, bool exact = false) {
    glp_smcp parm;
    glp_init_smcp(&parm);
    parm.msg_lev = GLP_MSG_OFF;
    parm.presolve = GLP_OFF;
    glp_std_basis(lp);
    return glpkOutcomeOf(lp, exact ? glp_exact(lp, &parm) : glp_simplex(lp, &parm));
}

// GLPK's exact simplex taken on from the basis the problem holds (the one a
// floating solve ended on): it keeps that basis where it is optimal in
// rational arithmetic and pivots on where it is not. The floating simplex
// may stop, within its tolerances, on a vertex that is not optimal; from its
// basis the exact simplex takes about a second on an 85 x 120 ration, from
// the standard basis ten times that.
inline GlpkOutcome glpkSolveOnExactly(glp_prob* lp) {
    glp_smcp parm;
    glp_init_smcp(&parm);
    parm.msg_lev = GLP_MSG_OFF;
    return glpkOutcomeOf(lp, glp_exact(lp, &parm));
}

inline GlpkOutcome glpkSolveModel(bool exact = false) {
    glp_prob* lp = glpkProblemFromModel();
    GlpkOutcome out = glpkSolve(lp, exact);
    glp_delete_prob(lp);
    return out;
}

// GLPK's price of the limits on the item whose rows bear `name` (see
// glpkProblemFromModel), as the program shows prices: a binding lower limit
// negative, a binding upper one positive (GLPK's marginals negated). A
// ratio's range is two rows there; the sum covers both. Without an optimum
// (or such a row), nullopt.
inline Opt glpkItemPrice(const std::string& name) {
    glp_prob* lp = glpkProblemFromModel();
    const GlpkOutcome out = glpkSolve(lp);
    double price = 0.0;
    int rows = 0;
    for (int i = 1; i <= glp_get_num_rows(lp); ++i) {
        const char* rowName = glp_get_row_name(lp, i);
        if (!rowName || name != rowName) continue;
        price -= glp_get_row_dual(lp, i);
        ++rows;
    }
    glp_delete_prob(lp);
    if (out.status != GLP_OPT || rows == 0) return std::nullopt;
    return price;
}

// The largest violation of any limit of the model by the given shares
// (fractions per GAYM row), relative to the size of the row's terms: max(1,
// |limit|, sum of |coefficient x share|).
inline double worstViolation(const std::vector<double>& x) {
    glp_prob* lp = glpkProblemFromModel();
    double worst = 0.0;
    auto check = [&worst](double v, double size, int type, double lo, double up) {
        if (type == GLP_LO || type == GLP_DB || type == GLP_FX) worst = std::max(worst, (lo - v) / std::max({1.0, std::fabs(lo), size}));
        if (type == GLP_UP || type == GLP_DB || type == GLP_FX) worst = std::max(worst, (v - up) / std::max({1.0, std::fabs(up), size}));
    };
    const int n = glp_get_num_cols(lp);
    for (int j = 1; j <= n; ++j) {
        const double v = x[static_cast<std::size_t>(j - 1)];
        check(v, std::fabs(v), glp_get_col_type(lp, j), glp_get_col_lb(lp, j), glp_get_col_ub(lp, j));
    }
    std::vector<int> ind(static_cast<std::size_t>(n) + 1);
    std::vector<double> val(static_cast<std::size_t>(n) + 1);
    for (int i = 1; i <= glp_get_num_rows(lp); ++i) {
        const int len = glp_get_mat_row(lp, i, ind.data(), val.data());
        double v = 0.0, size = 0.0;
        for (int t = 1; t <= len; ++t) {
            const double term = val[static_cast<std::size_t>(t)] * x[static_cast<std::size_t>(ind[static_cast<std::size_t>(t)] - 1)];
            v += term;
            size += std::fabs(term);
        }
        check(v, size, glp_get_row_type(lp, i), glp_get_row_lb(lp, i), glp_get_row_ub(lp, i));
    }
    glp_delete_prob(lp);
    return worst;
}

}  // namespace tarvo::test
