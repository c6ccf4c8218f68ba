// Demo Slots: a small slot game over ten screens, drawn only from the sprites in LAYOUT (made by
// tools/artgen), so that what the browser shows is pixel for pixel what the program's templates
// were cut from. The window title carries the game's state for tests:
//   Demo Slots | screen S | coins C | bet B | tokens T | spins N
// URL parameters (all optional): screen, coins, bet, refill, seed, tokens, free, rank, win, rankup,
// label, theme (read by index.html, which loads the theme's LAYOUT).
"use strict";

(function () {
  var BETS = [100, 200, 300, 400, 500, 800, 1100, 1400, 1700, 2000, 2500, 3000];
  var LOWEST_STAKE = 1; // index of 200, where the lower-stakes marker takes the bet
  var REFILL = 5000;
  var REEL_KINDS = ["cherry", "bell", "seven", "bar", "star", "chest"];

  // --- parameters and the seeded generator -------------------------------------------------

  function params() {
    var out = {};
    var query = window.location.search.replace(/^\?/, "");
    if (!query) return out;
    query.split("&").forEach(function (pair) {
      var kv = pair.split("=");
      if (kv[0]) out[decodeURIComponent(kv[0])] = decodeURIComponent(kv[1] || "");
    });
    return out;
  }

  function intParam(p, name, fallback, lo, hi) {
    if (!(name in p) || !/^-?\d+$/.test(p[name])) return fallback;
    return Math.min(hi, Math.max(lo, parseInt(p[name], 10)));
  }

  // mulberry32: small, fast and the same in every browser.
  function generator(seed) {
    var a = seed >>> 0;
    return function () {
      a = (a + 0x6d2b79f5) >>> 0;
      var t = a;
      t = Math.imul(t ^ (t >>> 15), t | 1);
      t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
      return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
    };
  }

  function betIndexFor(amount) {
    var best = 0;
    for (var i = 0; i < BETS.length; i++)
      if (Math.abs(BETS[i] - amount) < Math.abs(BETS[best] - amount)) best = i;
    return best;
  }

  // --- the game's state --------------------------------------------------------------------

  var p = params();
  var random = generator(intParam(p, "seed", 1, 0, 2147483647));
  var state = {
    screen: intParam(p, "screen", 9, 1, 10),
    coins: intParam(p, "coins", 10000, 0, 99999999),
    bet: betIndexFor(intParam(p, "bet", 300, 0, 1000000)),
    tokens: intParam(p, "tokens", 0, 0, 999999999),
    spins: 0,
    free: intParam(p, "free", 0, 0, 99),
    refillDue: intParam(p, "refill", 0, 0, 1) === 1,
    win: intParam(p, "win", 0, 0, 99999999),
    rank: intParam(p, "rank", 7, 1, 999),
    rankUp: intParam(p, "rankup", 0, 0, 1) === 1,
    // The rank label's words in place of "Rank N", at most 12 characters (its font has the digits
    // and R, a, n, k, r; others show as a space).
    label: typeof p.label === "string" && p.label !== "" ? p.label.slice(0, 12) : null,
    lowDismissed: false,
    bucketFull: false,
    bonusWin: 0,
    symbols: [], // on the collecting screens: {slot, kind}
    reels: []
  };

  function randomInt(n) {
    return Math.floor(random() * n);
  }

  function spinReels() {
    state.reels = [];
    for (var i = 0; i < 15; i++) state.reels.push(REEL_KINDS[randomInt(REEL_KINDS.length)]);
  }

  // A fresh set of symbols for a collecting screen: five to nine slots, kinds at random.
  function dealSymbols(screenId) {
    var set = LAYOUT.screens[screenId].slots[0];
    var kinds = Object.keys(set.kinds);
    var slots = set.centres.map(function (_, i) { return i; });
    for (var i = slots.length - 1; i > 0; i--) {
      var j = randomInt(i + 1);
      var t = slots[i]; slots[i] = slots[j]; slots[j] = t;
    }
    var n = 5 + randomInt(5);
    state.symbols = slots.slice(0, n).sort(function (a, b) { return a - b; }).map(function (s) {
      return {slot: s, kind: kinds[randomInt(kinds.length)]};
    });
  }

  function lowStakesShown() {
    return state.free === 0 && !state.lowDismissed && state.bet > LOWEST_STAKE &&
      state.coins < 10 * BETS[state.bet];
  }

  function canSpin() {
    return state.free > 0 || state.coins >= BETS[state.bet];
  }

  // Each screen's elements in their looks for the current state; elements not named are hidden.
  function looks() {
    switch (state.screen) {
      case 9: return {awning: state.refillDue ? "lit" : "plain", enter: "normal"};
      case 1: return {play: "normal"};
      case 7: {
        var l = {
          emblem: state.free > 0 ? "plate" : "swirl",
          lamp: state.free > 0 ? "free" : "off",
          plus: state.bet < BETS.length - 1 ? "normal" : "disabled",
          minus: state.bet > 0 ? "normal" : "disabled",
          spin: canSpin() ? "normal" : "disabled"
        };
        if (state.refillDue) l.refill = "normal";
        if (lowStakesShown()) l.lowstakes = "normal";
        return l;
      }
      case 8: return {playagain: "normal", lamp: state.bonusWin > 0 ? "bonus" : "off",
                      plus: "disabled", minus: "disabled", spin: "disabled"};
      case 4: return {chest1: "normal", chest2: "normal", chest3: "normal", chest4: "normal"};
      case 2: {
        var t = {orb: "normal"};
        if (state.symbols.length > 0) t.flag = "normal"; else t.next = "normal";
        return t;
      }
      case 3: {
        var r = {swirl: "normal", bucket: state.bucketFull ? "full" : "empty"};
        if (state.bucketFull) r.collect = "normal"; else r.fill = "normal";
        return r;
      }
      case 10: {
        var k = {ok: "normal"};
        if (state.rankUp) k.ribbon = "normal"; else k.player = "normal";
        return k;
      }
      default: return {};
    }
  }

  function texts() {
    switch (state.screen) {
      case 7:
      case 8:
        return {coins: String(state.coins), bet: String(BETS[state.bet]), win: String(state.win),
                tokens: String(state.tokens)};
      case 10: {
        var label = state.label !== null ? state.label : "Rank " + state.rank;
        return state.rankUp ? {rankB: label} : {rankA: label};
      }
      default:
        return {};
    }
  }

  // --- actions -----------------------------------------------------------------------------

  function go(screenId) {
    state.screen = screenId;
    if (screenId === 3) state.bucketFull = false;
    if (screenId === 2 || screenId === 5 || screenId === 6) dealSymbols(screenId);
    build();
  }

  function finishBonus() {
    state.win = state.bonusWin;
    state.rank += 1;
    state.rankUp = true;
    go(8);
  }

  function spin() {
    if (!canSpin()) return;
    if (state.free > 0) state.free -= 1;
    else state.coins -= BETS[state.bet];
    state.spins += 1;
    state.lowDismissed = false;
    state.bonusWin = 0;
    spinReels();
    var bet = BETS[state.bet];
    var r = random();
    state.win = 0;
    if (r < 0.1) {
      for (var i = 5; i < 10; i += 2) state.reels[i] = "chest";
      render();
      go(4);
      return;
    }
    if (r < 0.18) {
      state.free += 5;
      for (var s = 5; s < 10; s += 2) state.reels[s] = "star";
    } else if (r < 0.5) {
      state.win = bet * [2, 3, 5, 10][randomInt(4)];
      state.coins += state.win;
      state.reels[6] = state.reels[7] = state.reels[8];
    }
    if (state.free === 0 && state.coins < BETS[0]) state.refillDue = true;
    render();
  }

  var actions = {
    9: {enter: function () { go(1); }},
    1: {play: function () { go(7); }},
    7: {
      refill: function () { go(3); },
      lowstakes: function () { state.bet = LOWEST_STAKE; state.lowDismissed = true; render(); },
      plus: function () { if (state.bet < BETS.length - 1) state.bet += 1; render(); },
      minus: function () { if (state.bet > 0) state.bet -= 1; render(); },
      spin: spin
    },
    8: {playagain: function () { go(10); }},
    4: {chest1: pick, chest2: pick, chest3: pick, chest4: pick},
    2: {next: finishBonus},
    3: {
      fill: function () { state.bucketFull = true; render(); },
      collect: function () {
        state.coins += REFILL;
        state.refillDue = false;
        state.lowDismissed = false;
        go(7);
      }
    },
    10: {ok: function () { state.rankUp = false; state.win = 0; state.bonusWin = 0; go(7); }}
  };

  function pick() {
    state.bonusWin = 0;
    go([5, 6, 2][randomInt(3)]);
  }

  function collectSymbol(index) {
    var value = {ticket: 250, stub: 100, gem: 300, pearl: 400, ball: 150, crown: 600};
    var symbol = state.symbols[index];
    state.symbols.splice(index, 1);
    var amount = value[symbol.kind] || 100;
    state.coins += amount;
    state.bonusWin += amount;
    state.tokens += 1;
    if (state.symbols.length === 0 && state.screen !== 2) finishBonus();
    else render();
  }

  // --- drawing -----------------------------------------------------------------------------

  var page;
  var parts = {}; // element name -> {div, looks, hit}
  var shown = {}; // element name -> look shown, before hover or press
  var pointer = {over: null, down: null};
  var dynamic = []; // text and symbol divs of the current picture

  function box(div, b) {
    div.style.left = b[0] + "px";
    div.style.top = b[1] + "px";
    div.style.width = b[2] + "px";
    div.style.height = b[3] + "px";
  }

  function sprite(file, left, top, width, height) {
    var div = document.createElement("div");
    box(div, [left, top, width, height]);
    div.style.backgroundImage = "url(" + file + ")";
    return div;
  }

  // The look an element shows now: its state's look, or hover and pressed looks over it.
  function lookFor(name) {
    var base = shown[name];
    var part = parts[name];
    if (base !== "normal") return base;
    if (pointer.down === name && part.looks.pressed) return "pressed";
    if (pointer.over === name && part.looks.hover) return "hover";
    return base;
  }

  function paintElement(name) {
    var part = parts[name];
    var look = lookFor(name);
    if (!look) {
      part.div.style.display = "none";
    } else {
      part.div.style.display = "block";
      part.div.style.backgroundImage = "url(" + part.looks[look] + ")";
    }
    if (part.hit) part.hit.style.display = shown[name] === "normal" ? "block" : "none";
  }

  function title() {
    document.title = "Demo Slots | screen " + state.screen + " | coins " + state.coins +
      " | bet " + BETS[state.bet] + " | tokens " + state.tokens + " | spins " + state.spins;
  }

  function render() {
    var screen = LAYOUT.screens[state.screen];
    shown = looks();
    Object.keys(parts).forEach(paintElement);
    dynamic.forEach(function (d) { page.removeChild(d); });
    dynamic = [];
    var t = texts();
    screen.fields.forEach(function (f) {
      if (!(f.name in t)) return;
      var font = LAYOUT.fonts[f.font];
      var pen = 0;
      t[f.name].split("").forEach(function (ch) {
        var g = font.glyphs[ch];
        if (!g) { pen += font.space; return; }
        var d = sprite(g.file, f.at[0] + pen, f.at[1], g.width, font.lineHeight);
        page.insertBefore(d, firstHit);
        dynamic.push(d);
        pen += g.width - 1;
      });
    });
    screen.slots.forEach(function (set) {
      var list = set.name === "reels" ? state.reels.map(function (k, i) {
        return {slot: i, kind: k};
      }) : state.symbols;
      list.forEach(function (s, index) {
        var kind = set.kinds[s.kind];
        var c = set.centres[s.slot];
        var left = c[0] - Math.floor(kind.width / 2), top = c[1] - Math.floor(kind.height / 2);
        var d = sprite(kind.file, left, top, kind.width, kind.height);
        page.insertBefore(d, firstHit);
        dynamic.push(d);
        if (set.clickable) {
          var hit = document.createElement("div");
          hit.className = "hit";
          box(hit, [left, top, kind.width, kind.height]);
          hit.addEventListener("click", function () { collectSymbol(index); });
          page.appendChild(hit);
          dynamic.push(hit);
        }
      });
    });
    title();
  }

  var firstHit = null;

  // Builds the current screen's pictures; render() then shows the state.
  function build() {
    var screen = LAYOUT.screens[state.screen];
    page.innerHTML = "";
    parts = {};
    dynamic = [];
    pointer = {over: null, down: null};
    page.appendChild(sprite(screen.backdrop, 0, 0, LAYOUT.page.width, LAYOUT.page.height));
    screen.elements.forEach(function (e) {
      var div = sprite("", e.box[0], e.box[1], e.box[2], e.box[3]);
      div.style.display = "none";
      page.appendChild(div);
      parts[e.name] = {div: div, looks: e.looks, hit: null, box: e.hit};
    });
    // A marker after which the pictures end and the click areas begin.
    firstHit = document.createElement("div");
    box(firstHit, [0, 0, 0, 0]);
    page.appendChild(firstHit);
    screen.elements.forEach(function (e) {
      if (!e.hit) return;
      var hit = document.createElement("div");
      hit.className = "hit";
      box(hit, e.hit);
      var name = e.name;
      hit.addEventListener("mouseenter", function () { pointer.over = name; paintElement(name); });
      hit.addEventListener("mouseleave", function () {
        pointer.over = null;
        if (pointer.down === name) pointer.down = null;
        paintElement(name);
      });
      hit.addEventListener("mousedown", function (ev) {
        if (ev.button !== 0) return;
        pointer.down = name;
        paintElement(name);
      });
      hit.addEventListener("mouseup", function () { pointer.down = null; paintElement(name); });
      hit.addEventListener("click", function (ev) {
        if (ev.button !== 0 || shown[name] !== "normal") return;
        var act = actions[state.screen] && actions[state.screen][name];
        if (act) act();
      });
      page.appendChild(hit);
      parts[name].hit = hit;
    });
    // The portal's home icon leads back to the casino's door.
    var home = document.createElement("div");
    home.className = "hit";
    box(home, [812, 30, 23, 23]);
    home.addEventListener("click", function () { go(9); });
    page.appendChild(home);
    render();
  }

  // Every sprite is loaded before the first picture, so no grab ever sees a half-drawn screen.
  function preload(done) {
    var files = {};
    Object.keys(LAYOUT.fonts).forEach(function (id) {
      var glyphs = LAYOUT.fonts[id].glyphs;
      Object.keys(glyphs).forEach(function (ch) { files[glyphs[ch].file] = true; });
    });
    Object.keys(LAYOUT.screens).forEach(function (id) {
      var s = LAYOUT.screens[id];
      files[s.backdrop] = true;
      s.elements.forEach(function (e) {
        Object.keys(e.looks).forEach(function (l) { files[e.looks[l]] = true; });
      });
      s.slots.forEach(function (set) {
        Object.keys(set.kinds).forEach(function (k) { files[set.kinds[k].file] = true; });
      });
    });
    var names = Object.keys(files);
    var left = names.length;
    var kept = [];
    names.forEach(function (name) {
      var img = new Image();
      img.onload = img.onerror = function () { if (--left === 0) done(); };
      img.src = name;
      kept.push(img);
    });
    window.demoSlotsImages = kept; // kept alive so that the browser keeps them decoded
  }

  window.addEventListener("load", function () {
    page = document.getElementById("page");
    if (typeof LAYOUT === "undefined") {
      // No layout for the theme asked for: say so, in the title and on the page.
      document.title = "Demo Slots | no theme " + window.DEMO_THEME;
      page.textContent = "Demo Slots has no theme named " + JSON.stringify(window.DEMO_THEME) +
        " (themes: default, dusk).";
      page.style.color = "#ffffff";
      return;
    }
    spinReels();
    if (state.screen === 2 || state.screen === 5 || state.screen === 6) dealSymbols(state.screen);
    if (state.screen === 8 && state.win > 0) state.bonusWin = state.win;
    preload(build);
  });
})();
