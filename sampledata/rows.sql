-- The rows of DBDEMOS, made up for the demonstrations and tests. Both engines read this text.
-- The pictures of biolife are drawn at build time by the loader, which fills Graphic after these rows.
-- The demonstration's default bounds are 0000000 to 9999999: some account and customer numbers lie
-- outside them on purpose.

INSERT INTO biolife (Species_No, Category, Common_Name, Species_Name, Length_Cm, Depth_M, Weight_Kg, Market_Price, Notes) VALUES
(1, 'Damselfish', 'Clownfish', 'Amphiprion ocellaris', 11, 15, 0.25, 18.5,
 'Lives among the stinging tentacles of sea anemones, protected by a layer of mucus. A small family keeps one anemone as its home and chases every visitor away.'),
(2, 'Surgeonfish', 'Yellow Tang', 'Zebrasoma flavescens', 20, 46, 0.6, 42,
 'Grazes algae from the reef all day long. The sharp spine beside its tail gives the family its name.'),
(3, 'Dragonet', 'Mandarinfish', 'Synchiropus splendidus', 6.5, 18, 0.05, 65.75,
 'Shy and slow, it comes out at dusk to feed on tiny crustaceans. Its colours are among the brightest of any reef fish.'),
(4, 'Rockfish', '조피볼락', 'Sebastes schlegelii', 45.5, 100, 2.8, 31.2,
 '우리나라 서해와 남해의 암초 지대에 사는 물고기입니다. 양식이 활발하여 횟감으로 널리 쓰입니다.'),
(5, 'Seabream', '참돔', 'Pagrus major', 100, 200, 9.75, 120,
 '봄에 산란하며 수명이 길다. Prized at festive tables for its red colour.'),
(6, 'Flatfish', '넙치', 'Paralichthys olivaceus', 80.25, 200, 9, 89.9,
 'Both eyes sit on the left side of its head. It lies buried in sand and waits for passing prey.'),
(7, 'Pufferfish', 'Tiger Puffer', 'Takifugu rubripes', 70, 100, NULL, 250.5,
 'Inflates itself with water when threatened. Only licensed cooks may prepare it.'),
(8, 'Moray', 'Green Moray', 'Gymnothorax funebris', 250, 40, 29, 0,
 'Hides in crevices by day and hunts by smell at night.');

INSERT INTO Clients (Acct_Nbr, First_Name, Last_Name, Address_1, City, State, Zip, Telephone, Date_Open) VALUES
(1023495, 'Grace', 'Holloway', '14 Harbor View Road', 'Seattle', 'WA', '98101', '206-555-0142', '1998-04-12'),
(1043198, 'Daniel', 'Okafor', '2201 Pine Street', 'Seattle', 'WA', '98122', '206-555-0193', '1999-11-02'),
(1054772, 'Maria', 'Castellano', '88 Alder Lane', 'Spokane', 'WA', '99201', NULL, '2000-01-20'),
(2004361, 'Thomas', 'Reinholt', '9 Cedar Court', 'Portland', 'OR', '97205', '503-555-0117', '1997-06-30'),
(2019930, 'Aiko', 'Tanabe', '310 Willamette Avenue', 'Portland', 'OR', '97214', '503-555-0168', '2001-03-08'),
(3087210, '민준', '김', '해운대구 우동 1234', '부산', '부산광역시', '48094', '051-555-0101', '2000-07-15'),
(3087342, '서연', '이', '수영구 광안동 56-7', '부산', '부산광역시', '48303', '051-555-0177', '2001-09-01'),
(3091884, '지호', '박', '종로구 세종대로 175', '서울', '서울특별시', '03172', '02-555-0110', '1999-05-23'),
(3092005, '하은', '최', '강남구 테헤란로 427', '서울', '서울특별시', '06159', '02-555-0155', '2002-02-14'),
(4410067, 'Lucas', 'Ferreira', '1200 Ocean Drive', 'Miami', 'FL', '33139', '305-555-0129', '1996-12-01'),
(4410982, 'Hannah', 'Stroud', '45 Palm Way', 'Miami', 'FL', '33132', '305-555-0184', '2002-06-18'),
(4452310, 'Owen', 'McAllister', '7 Sunset Boulevard', 'Key West', 'FL', '33040', '305-555-0136', '1998-08-09'),
(9999999, 'Rita', 'Lindqvist', '3 Last Light Lane', 'Anchorage', 'AK', '99501', '907-555-0150', '2003-01-05'),
(10000000, 'Victor', 'Almeida', '500 Boundary Road', 'Anchorage', 'AK', '99502', '907-555-0161', '2003-01-06'),
(12345678, 'Nora', 'Feldman', '19 Far Reach Street', 'Juneau', 'AK', '99801', '907-555-0172', '2003-02-11');

INSERT INTO Customer (CustNo, Company, Addr1, City, State, Country, Phone) VALUES
(1001, '한빛 해양레저', '해운대해변로 264', '부산', '부산광역시', '대한민국', '051-555-0201'),
(1002, 'Coral Reef Supply, Ltd.', '18 Duval Street', 'Key West', 'FL', 'US', '305-555-0210'),
(1003, 'O''Malley''s Dive Centre', 'Quay Street 4', 'Galway', 'Connacht', 'Ireland', '091-555-0220'),
(1004, 'Blue Lagoon Outfitters', '2330 Kalakaua Avenue', 'Honolulu', 'HI', 'US', '808-555-0230'),
(1005, '제주 바다 스쿠버', '서귀포시 중문관광로 72', '서귀포', '제주특별자치도', '대한민국', '064-555-0240'),
(1006, 'Deep Current Co.', '886 Cannery Row', 'Monterey', 'CA', 'US', '831-555-0250'),
(1007, 'Sunfish Marine', 'Osmena Boulevard 12', 'Cebu', 'Central Visayas', 'Philippines', '032-555-0260'),
(9999999, 'Last Reef Ventures', '1 Esplanade', 'Cairns', 'QLD', 'Australia', '07-555-0270'),
(10000000, 'Boundary Bay Charters', '1550 Marine Drive', 'Vancouver', 'BC', 'Canada', '604-555-0280'),
(12000001, 'Northern Tide Traders', 'Bryggen 7', 'Bergen', 'Vestland', 'Norway', '55-555-0290');

-- Sale dates with several orders (2002-03-04, 2002-03-11, 2002-04-02) and with one; orders with
-- nothing paid; orders of customers outside the default bounds.
INSERT INTO Orders (OrderNo, CustNo, SaleDate, ShipDate, ItemsTotal, AmountPaid, PaymentMethod) VALUES
(5001, 1001, '2002-03-04', '2002-03-06', 15430.5, 15430.5, 'Credit'),
(5002, 1002, '2002-03-04', '2002-03-07', 2250, 1000, 'Check'),
(5003, 1004, '2002-03-04', '2002-03-05', 899.99, 899.99, 'Cash'),
(5004, 1003, '2002-03-05', '2002-03-09', 12075.25, 12075.25, 'Credit'),
(5005, 1005, '2002-03-11', NULL, 3400, 0, 'COD'),
(5006, 1006, '2002-03-11', '2002-03-12', 745.1, 745.1, 'Check'),
(5007, 1001, '2002-03-11', '2002-03-13', 28900, 14450, 'Credit'),
(5008, 12000001, '2002-03-18', '2002-03-25', 5120, 5120, 'Credit'),
(5009, 1007, '2002-03-20', NULL, 1875.6, 0, 'COD'),
(5010, 1002, '2002-04-02', '2002-04-03', 660, 660, 'Cash'),
(5011, 1004, '2002-04-02', '2002-04-05', 4310.75, 4310.75, 'Credit'),
(5012, 9999999, '2002-04-02', '2002-04-08', 9999.99, 5000, 'Check'),
(5013, 10000000, '2002-04-02', '2002-04-04', 7300, 7300, 'Credit'),
(5014, 1005, '2002-04-09', '2002-04-10', 1290.4, 1290.4, 'Cash'),
(5015, 1003, '2002-04-15', NULL, 530, 0, 'COD'),
(5016, 1006, '2002-04-22', '2002-04-24', 21340.8, 21340.8, 'Credit');
