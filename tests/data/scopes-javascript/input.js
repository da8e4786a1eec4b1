// A line comment, then code that starts at column 0.
'use strict';
/* block */ const re = /a+b/g;
class Cache extends Map {
  get(key) {
    return `${key}: ${super.get(key) ?? 'none'}`;
  }
}
