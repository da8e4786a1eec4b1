# frozen_string_literal: true
require 'set'

module Shop
  class Item < Struct.new(:name, :price)
    RATE = 0.2

    def total(count = 1)
      price * count * (1 + RATE)
    end

    def label
      "#{name}: #{format('%.2f', total)}"
    end
  end
end

text = <<~EOS
  Items: #{Shop::Item.new('pen', 2).label}
EOS
words = %w[a b c].map { |w| w.upcase if w =~ /[ab]/ }
=begin
A block comment
=end
puts text, words.inspect, :done
