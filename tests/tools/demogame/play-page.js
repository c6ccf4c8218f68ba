// Plays demo/game/game.js without a browser, for the test that compares the page with the C++
// game: a document just large enough for the page (positioned divs, their listeners, the title),
// the page loaded with the given query, then a left click at each point of the points file (one
// "x y" in page pixels a line). The title goes to the standard output once at the start and after
// each click.
//
//   node play-page.js DEMO_GAME_FOLDER QUERY POINTS_FILE
"use strict";

const fs = require("fs");
const path = require("path");
const vm = require("vm");

const [gameFolder, query, pointsFile] = process.argv.slice(2);

class Element {
  constructor() {
    this.style = {};
    this.className = "";
    this.children = [];
    this.parent = null;
    this.listeners = {};
  }
  addEventListener(type, handler) {
    (this.listeners[type] = this.listeners[type] || []).push(handler);
  }
  dispatch(type) {
    (this.listeners[type] || []).forEach((h) => h({button: 0, type: type}));
  }
  appendChild(child) {
    child.parent = this;
    this.children.push(child);
    return child;
  }
  insertBefore(child, before) {
    const i = this.children.indexOf(before);
    child.parent = this;
    if (i < 0) this.children.push(child);
    else this.children.splice(i, 0, child);
    return child;
  }
  removeChild(child) {
    const i = this.children.indexOf(child);
    if (i >= 0) this.children.splice(i, 1);
    child.parent = null;
    return child;
  }
  set innerHTML(text) {
    if (text === "") this.children = [];
  }
  set textContent(text) {
    this.children = [];
    this.text = text;
  }
  // Whether the page point lies on the element as a browser lays it out (left and top included,
  // left + width and top + height not).
  covers(x, y) {
    if (this.style.display === "none") return false;
    const px = (name) => parseInt(this.style[name] || "0", 10);
    const left = px("left"), top = px("top");
    return x >= left && x < left + px("width") && y >= top && y < top + px("height");
  }
}

const page = new Element();
const listeners = {};
const context = {
  document: {
    title: "",
    createElement: () => new Element(),
    getElementById: (id) => (id === "page" ? page : null),
  },
  Image: class {
    set src(name) {
      this.name = name;
      if (this.onload) this.onload();
    }
  },
  Math: Math,
  JSON: JSON,
};
context.window = context;
context.window.location = {search: query ? "?" + query : ""};
context.window.addEventListener = (type, handler) => {
  (listeners[type] = listeners[type] || []).push(handler);
};
vm.createContext(context);
for (const file of ["layout.js", "game.js"]) {
  vm.runInContext(fs.readFileSync(path.join(gameFolder, file), "utf8"), context, {filename: file});
}
// `var LAYOUT` of layout.js is a global of the context, as in the browser.
(listeners.load || []).forEach((h) => h());

// The element a point lands on: the last one drawn there (later siblings lie on top).
function elementAt(x, y) {
  for (let i = page.children.length - 1; i >= 0; i--)
    if (page.children[i].covers(x, y)) return page.children[i];
  return null;
}

const out = [context.document.title];
const lines = fs.readFileSync(pointsFile, "utf8").split("\n").filter((l) => l.trim() !== "");
for (const line of lines) {
  const [x, y] = line.trim().split(/\s+/).map(Number);
  const down = elementAt(x, y);
  if (down) down.dispatch("mousedown");
  const up = elementAt(x, y);
  if (up) up.dispatch("mouseup");
  if (down && down === up) up.dispatch("click");
  out.push(context.document.title);
}
process.stdout.write(out.join("\n") + "\n");
